#pragma once
// Destroys its object LifeTime seconds (scaled time) after it starts.
#include "platform/runtime/Component.h"

class TimeToLive : public Component {
public:
    float LifeTime = 1.0f;

    void Start() override;
};
