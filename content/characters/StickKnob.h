#pragma once
// Draws the on-screen stick's knob at its deflection from the stick's centre.
#include "platform/runtime/Component.h"

class OnScreenStick;
class RectTransform;

class StickKnob : public Component {
public:
    OnScreenStick* stick = nullptr;
    RectTransform* centre = nullptr;

    void LateUpdate() override;
};
