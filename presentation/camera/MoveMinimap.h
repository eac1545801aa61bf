#pragma once
// Pans the object it sits on over the map while the primary pointer is held: against the pointer's
// movement (horizontal on x, vertical on z), kept at y 0 and inside the map's bounds.
#include "platform/runtime/Component.h"

class MoveMinimap : public Component {
public:
    float speed = 1.0f;

    static constexpr float kMinX = -1584.0f;
    static constexpr float kMaxX = 2385.0f;
    static constexpr float kMinZ = -561.0f;
    static constexpr float kMaxZ = 873.0f;

    void Update() override;
};
