#pragma once
// The zones of the slap duel's power bar, and of a slap: red is weak, yellow normal, green a mega slap.
// Orange is part of the set but no slap is ever aimed there.
#include <cstdint>

enum class ColorSection : int32_t {
    Red = 0,
    Green = 1,
    Yellow = 2,
    Orange = 3,
};
