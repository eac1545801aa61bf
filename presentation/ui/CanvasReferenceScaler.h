#pragma once
// Fits the interface to tall phones and to tablets. On screens at least 16:9 tall (height / width >=
// 1.777) the reference height follows the screen, so the layout keeps the reference width and gains
// height; on squarer screens the canvas matches the height fully. Needs the CanvasScaler on its object;
// re-applied when the screen size changes.
#include "platform/runtime/Component.h"
#include "platform/runtime/Vector2.h"

class CanvasScaler;

class CanvasReferenceScaler : public Component {
public:
    static constexpr float kTallRatio = 1.777f;

    void Awake() override;
    void Update() override;
    // Applies the rule for a screen of this size.
    void Apply(int screenWidth, int screenHeight);

private:
    CanvasScaler* scaler = nullptr;
    Vector2 authoredReference{1080, 1920};
    float authoredMatch = 0.0f;
    int appliedWidth = -1;
    int appliedHeight = -1;
};
