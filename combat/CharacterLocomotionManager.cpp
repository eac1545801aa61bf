#include "combat/CharacterLocomotionManager.h"

#include "combat/CharacterManager.h"
#include "combat/ToggleRagdoll.h"
#include "combat/skins/CharacterSkinManager.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace {
// Characters that fell out of the world stop falling here.
constexpr float kFloorOfTheWorld = -1000.0f;
}  // namespace

void CharacterLocomotionManager::Awake() {
    if (!characterManager) characterManager = GetComponent<CharacterManager>();
}

void CharacterLocomotionManager::Update() {
    if (!characterManager || !characterManager->characterController ||
        !characterManager->characterController->enabled())
        return;
    HandleGroundCheck();
    GravityControl();
}

void CharacterLocomotionManager::HandleGroundCheck() {
    if (!characterManager) return;
    const Vector3 feet = transform()->position();
    // A crowd stands still most of the time (punching, waiting): only a grounded one keeps its answer, as
    // one in the air is about to move anyway.
    if (checkedGrounded && characterManager->isGrounded && feet == checkedAt && groundLayer == checkedLayer &&
        groundCheckSphereRadius == checkedRadius && ++framesSinceCheck < kRecheckFrames)
        return;
    checkedGrounded = Physics::CheckSphere(feet, groundCheckSphereRadius, groundLayer);
    characterManager->isGrounded = checkedGrounded;
    checkedAt = feet;
    checkedLayer = groundLayer;
    checkedRadius = groundCheckSphereRadius;
    framesSinceCheck = 0;
}

void CharacterLocomotionManager::GravityControl() {
    if (!characterManager) return;
    if (transform()->position().y <= kFloorOfTheWorld) return;
    // A falling ragdoll carries the root itself.
    CharacterSkinManager* skin = characterManager->characterSkin;
    if (skin && skin->toggleRagdoll && skin->toggleRagdoll->isOn) return;
    const float dt = Time::deltaTime();
    if (!characterManager->isGrounded) {
        if (!fallingVelocityHasBeenSet) {
            fallingVelocityHasBeenSet = true;
            yVelocity.y = fallStartYVelocity;
        }
        inAirTimer += dt;
        yVelocity.y += gravityForce * dt;
        if (characterManager->characterController)
            characterManager->characterController->Move(yVelocity * dt);
    } else if (yVelocity.y < 0.0f) {
        inAirTimer = 0.0f;
        fallingVelocityHasBeenSet = false;
        yVelocity.y = groundedYVelocity;
    }
}
