#pragma once
// Bobs its object up by `lift` and back down, `halfPeriod` seconds each way, after `delay`, for as long as
// the object is shown: the loop starts when it is enabled and stops (back at its spot) when it is hidden,
// so a hall of spectators out of play costs nothing each frame.
#include "platform/runtime/Component.h"
#include "platform/runtime/Vector3.h"
#include "platform/tween/Tween.h"

class Bobbing : public Component {
public:
    float lift = 10.0f;
    float halfPeriod = 0.4f;
    float delay = 0.0f;

    // The first loop starts with the object's first frame, once the settings are in.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Begin();
    Tween bob;
    Vector3 home{};
    bool started = false;
};
