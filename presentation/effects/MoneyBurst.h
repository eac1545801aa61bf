#pragma once
// The money burst's motion: each time it is shown, every child picture is thrown out from the centre in
// its own direction, spinning a little and fading as it slows.
#include "platform/runtime/Component.h"

class MoneyBurst : public Component {
public:
    float distance = 260.0f;  // canvas units
    float time = 0.8f;
    void OnEnable() override;
};
