#pragma once
// Ground check and gravity for every character. The controller is moved down only while airborne; on the
// ground the vertical velocity is parked at groundedYVelocity without moving, so standing costs no sweep.
#include "platform/runtime/Component.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Vector3.h"

class CharacterManager;

class CharacterLocomotionManager : public Component {
public:
    CharacterManager* characterManager = nullptr;
    float gravityForce = -5.55f;
    LayerMask groundLayer = LayerMask::Of(Layers::Ground);
    float groundCheckSphereRadius = 1.0f;
    // Only the vertical part changes.
    Vector3 yVelocity{};
    float groundedYVelocity = -20.0f;
    float fallStartYVelocity = -5.0f;
    bool fallingVelocityHasBeenSet = false;
    float inAirTimer = 0.0f;

    // Sphere at the root (the feet) against groundLayer. A character standing still on the ground keeps
    // its answer (the ground does not move) and asks again every kRecheckFrames frames, so one whose floor
    // goes away still falls.
    void HandleGroundCheck();
    static constexpr int kRecheckFrames = 8;
    void GravityControl();

    void Awake() override;
    // Ground check then gravity, while the controller is enabled.
    void Update() override;

private:
    // Where and how the last check was made.
    Vector3 checkedAt{};
    LayerMask checkedLayer = LayerMask::Nothing();
    float checkedRadius = -1.0f;
    bool checkedGrounded = false;
    int framesSinceCheck = 0;
};
