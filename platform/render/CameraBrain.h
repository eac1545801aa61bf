#pragma once
// On a camera: each late step, takes the live virtual camera's placement, blending from the previous one
// over defaultBlend seconds (ease in and out, unscaled time) when the live camera changes, and adds its
// noise.
#include "platform/runtime/Component.h"
#include "platform/runtime/Quaternion.h"
#include "platform/runtime/Ref.h"

class VirtualCamera;

class CameraBrain : public Component {
public:
    float defaultBlend = 1.0f;

    VirtualCamera* ActiveVirtualCamera() const { return live.get(); }
    bool IsBlending() const { return blendLeft > 0.0f; }
    // Called by the render system's late step.
    void UpdateBrain(float unscaledDeltaTime);

private:
    Ref<VirtualCamera> live;
    Vector3 fromPosition;
    Quaternion fromRotation;
    float fromFov = 60.0f;
    float blendLeft = 0.0f;
    float blendTotal = 0.0f;
};
