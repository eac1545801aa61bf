#pragma once
// Lesson levels of a fighter, from 0.
#include <cstdint>

struct Attribute {
    int32_t levelArms = 0;
    int32_t levelMagic = 0;
    int32_t levelBody = 0;
};
