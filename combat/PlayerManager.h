#pragma once
// The hero's root. Each frame either its navigation agent (a scripted walk) or the player's stick moves it.
#include "combat/CharacterManager.h"

class PlayerAnimatorManager;
class PlayerLocomotionManager;
class PlayerStats;

class PlayerTraining;

class PlayerManager : public CharacterManager {
public:
    PlayerAnimatorManager* playerAnimatorManager = nullptr;
    PlayerLocomotionManager* playerLocomotionManager = nullptr;
    PlayerStats* playerStats = nullptr;
    PlayerTraining* playerTraining = nullptr;

    void Awake() override;
    void Update() override;
};
