#pragma once
// One battle royale level.
#include <vector>

#include "core/data/InfoBot.h"

struct InfoLevel {
    std::vector<InfoBot> infoBots;
    float drainOnKillPercent = 0;  // fraction of a victim's stats its killer gains
    double rewardWinMoney = 0;
    double rewardWinExp = 0;
};
