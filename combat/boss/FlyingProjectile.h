#pragma once
// On a flying skill object: flies in a straight line and is removed when it arrives. Switched off, it
// stops flying.
#include "platform/runtime/Component.h"
#include "platform/tween/Tween.h"

class FlyingProjectile : public Component {
public:
    float flyingSpeed = 1.0f;  // units per second

    // From where the object is to there + direction x range, linearly; destroyed on arrival.
    void StartFly(Vector3 direction, float range);

    void OnDisable() override;

private:
    Tween flight;
};
