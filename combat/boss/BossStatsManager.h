#pragma once
// A boss's hit points and power: the base's, with its own decay delay.
#include "combat/CharacterStats.h"

class BossManager;

class BossStatsManager : public CharacterStats {
public:
    BossManager* bossManager = nullptr;

    BossStatsManager() { timeDelayDecreasePower = 2.0f; }
    void Awake() override;
};
