#pragma once
// Authored per character: the level range of a bot, what the hero earns for killing it in the io arena,
// and the shares of its stats its killer gains in the battle royale.
struct InfoEnemy {
    int minLevel = 0;
    int maxLevel = 0;
    double rewardExpOnKill = 0;
    double rewardMoneyOnKill = 0;
    double percentBonusHPOnKill = 0;
    double percentBonusAttackOnKill = 0;
};
