#pragma once
// Stable 32-bit id of a state, layer or parameter name (FNV-1a), so look-ups by id and by name agree.
#include <cstdint>
#include <string_view>

inline int AnimatorStringToHash(std::string_view text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}
