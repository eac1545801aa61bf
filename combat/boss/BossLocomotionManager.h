#pragma once
// A boss's movement along its navigation agent: the root takes the agent's yaw and position, each only
// while the boss may turn or move.
#include "combat/CharacterLocomotionManager.h"

class BossManager;

class BossLocomotionManager : public CharacterLocomotionManager {
public:
    BossManager* bossManager = nullptr;

    void RotateTowardsAgent(BossManager& boss);
    void MoveTowardsAgent(BossManager& boss);

    void Awake() override;
};
