#pragma once
// The entry panel's live view of the previewed boss (the panel's renderTexture): while shown, its own
// camera draws the preview model, far below the world, over the screen behind the panel, with the model
// placed so that it stands in this element's rectangle and turning slowly.
#include "platform/runtime/Component.h"

class Camera;
class RectTransform;

class BossPreviewView : public Component {
public:
    Camera* previewCamera = nullptr;
    Transform* model = nullptr;  // the preview model's parent (bossRenderPosition)
    float modelHeight = 215.0f;  // world units the rectangle's height shows
    float turnDegreesPerSecond = 30.0f;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
};
