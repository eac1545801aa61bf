#pragma once
// One fetched page of a ranking.
#include <cstdint>
#include <vector>

#include "meta/leaderboard/Result.h"

struct LeaderboardData {
    int32_t limit = 0;
    int32_t total = 0;  // entries in the ranking
    std::vector<Result> results;
};
