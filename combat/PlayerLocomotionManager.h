#pragma once
// The hero's walking, running, turning and dash. Directions are relative to the main camera and flattened
// onto the ground. The dash ignores speedMultiplier: dashingPower is already in the world's units
// (centimetres) per second.
#include "combat/CharacterLocomotionManager.h"
#include "core/data/SkillInfo.h"
#include "platform/runtime/Routine.h"

class PlayerManager;

class PlayerLocomotionManager : public CharacterLocomotionManager {
public:
    PlayerManager* player = nullptr;
    float verticalMovement = 0.0f;
    float horizontalMovement = 0.0f;
    float moveAmount = 0.0f;
    float walkingSpeed = 2.0f;
    float runningSpeed = 5.0f;
    float rotationSpeed = 15.0f;
    float speedMultiplier = 100.0f;
    Vector3 moveDirection{};
    Vector3 targetRotationDirection{};
    bool canDash = true;
    // 400 units (about two body heights) in dashingTime; walking runs at 500 units per second.
    float dashingPower = 2000.0f;
    float dashingTime = 0.2f;
    float originalDash = 0.0f;
    // Empty (cost 0) until the first dash loads the "Dash" row.
    SkillInfo dashInfo;

    // Called by the hero root each frame while its agent is off.
    void HandlePlayerMovement();
    void GetMovementInput();
    void HandleGroundedMovement();
    void HandleRotation();
    void HandleDashing();

    void Awake() override;

private:
    // Camera-relative direction of the stick, flat; zero without input.
    Vector3 StickDirection() const;
    Routine DashRoutine();
    RoutineHandle dashRoutine;
};
