#pragma once
// Spinner: turns clockwise (as seen on screen) at `speed` degrees per second of game time.
#include "platform/runtime/Component.h"

class SpinUI : public Component {
public:
    float speed = 200.0f;
    void Update() override;
};
