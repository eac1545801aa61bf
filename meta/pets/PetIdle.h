#pragma once
// A pet's idle life: its body bobs up and down, its wings (or ears, or fins) flap, and a slime squashes.
// Runs on unscaled time, so a pet keeps moving in the paused shop and in slow motion.
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Vector3.h"

class PetIdle : public Component {
public:
    Transform* body = nullptr;  // bobbed and squashed
    float bobHeight = 2.0f;     // units up and down
    float bobSpeed = 2.2f;      // cycles per second
    float squash = 0.0f;        // share of the scale traded between height and width
    // Flapped about their local z by ±flapDegrees, mirrored for odd entries.
    std::vector<Transform*> wings;
    float flapDegrees = 25.0f;
    float flapSpeed = 4.0f;
    float phase = 0.0f;

    void Start() override;
    void Update() override;

private:
    Vector3 restBody;
    Vector3 restScale{1, 1, 1};
    std::vector<Vector3> restWings;
    float clock = 0.0f;
};
