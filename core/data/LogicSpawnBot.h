#pragma once
// One entry of the io arena spawn plan. The arena reads only the count and the range (before the
// hero-level offset); a bot's kill rewards come from its own level.
#include <cstdint>

struct LogicSpawnBot {
    int32_t totalBot = 0;
    int32_t minLvl = 1;
    int32_t maxLvl = 1;
    double rewardExpOnKill = 0;
    double rewardMoneyOnKill = 0;
};
