#pragma once
// Attention badge: shown, it grows to 1.1x after `delay`; with `repeat` it pulses back and forth for as
// long as it is shown (unscaled time), else it bounces once and settles back.
#include "platform/runtime/Component.h"

class BouncyUI : public Component {
public:
    bool repeat = false;
    float delay = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
};
