#pragma once
// One stored value with its type, so that a read of another type can fall back to the caller's default.
#include <cstdint>
#include <string>

// The numbers are written to disk with every value: never renumber them.
enum class PrefType : std::int32_t { None = 0, Int = 1, Float = 2, Text = 3 };

struct PrefValue {
    PrefType type = PrefType::None;
    std::int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string textValue;
};
