#pragma once
// A group of battle royale bots and the range of their levels.
#include <cstdint>

struct InfoBot {
    int32_t totalBot = 0;
    int32_t minLevel = 1;
    int32_t maxLevel = 1;
};
