#pragma once
// A bot's ground check and gravity (the base's), and the root following its navigation agent, which walks
// a child object of the root.
#include "combat/CharacterLocomotionManager.h"

class EnemyManager;

class EnemyLocomotionManager : public CharacterLocomotionManager {
public:
    EnemyManager* enemyManager = nullptr;

    // The root takes the agent's world yaw, with no pitch or roll.
    void RotateTowardsAgent(EnemyManager& enemy);
    // The root takes the agent's world position.
    void MoveTowardsAgent(EnemyManager& enemy);

    void Awake() override;
};
