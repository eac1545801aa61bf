#pragma once
// The zones of the punching machine's meter, from the weakest punch to the strongest.
#include <cstdint>

enum class ColorMachine : int32_t {
    Red = 0,
    Green = 1,
    Yellow = 2,
    Orange = 3,
};
