#pragma once
// A bot's hit points, mana and power: the base's, with its own decay delay.
#include "combat/CharacterStats.h"

class EnemyManager;

class EnemyStats : public CharacterStats {
public:
    EnemyManager* enemyManager = nullptr;

    EnemyStats() { timeDelayDecreasePower = 2.0f; }
    void Awake() override;
};
