#pragma once
// One leaderboard entry as the service returned it.
#include <cstdint>
#include <optional>
#include <string>

struct Result {
    std::string playerId;
    std::string playerName;
    int32_t rank = 0;
    double score = 0.0;
    std::optional<std::string> metadata;  // the profile JSON pushed with the score
};
