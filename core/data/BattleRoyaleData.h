/*
 * Holds the battle royale levels as one list that the table loader fills in file order.
 */
#pragma once
#include <vector>

#include "core/data/InfoLevel.h"

struct BattleRoyaleData {
    std::vector<InfoLevel> infoLevels;
};
