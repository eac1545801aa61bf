#pragma once
// The wheel's pointer: each peg of the disc that passes it knocks it aside with a click, and it springs
// back, so a fast spin chatters and a slowing one ticks out the last pegs.
#include <string>

#include "platform/runtime/Component.h"

class FortuneWheelManager;

class WheelPointer : public Component {
public:
    FortuneWheelManager* wheel = nullptr;
    int pegs = 8;               // evenly spaced, one on each sector boundary
    float knock = 28.0f;        // degrees a peg pushes the pointer aside
    float springBack = 240.0f;  // degrees a second it swings back
    std::string tickSound = "Wheel Tick";

    // Pegs the disc has carried past the pointer since the wheel was built.
    int ticks() const { return tickCount; }

    void Start() override;
    void LateUpdate() override;

private:
    int PegIndex(float angle) const;
    int lastPeg = 0;
    float lastAngle = 0.0f;
    float travelled = 0.0f;  // degrees the disc has turned, counted on
    int tickCount = 0;
    float offset = 0.0f;
};
