#pragma once
// What the hero is playing: None is the hub, the others are arenas.
#include <array>
#include <cstdint>
#include <string_view>

enum class CurrentMiniGame : int32_t {
    None = 0,
    BattleRoyale = 1,
    IO = 2,
    slap = 3,
    Boss = 4,
};

inline constexpr int CurrentMiniGameCount = 5;

// Value names, indexed by value; saved keys, data files and event texts spell values this way.
inline constexpr std::array<std::string_view, 5> CurrentMiniGameNames{"None", "BattleRoyale", "IO", "slap",
                                                                      "Boss"};

// Empty for a value outside the enumeration.
constexpr std::string_view ToString(CurrentMiniGame value) {
    const auto index = static_cast<int32_t>(value);
    return index >= 0 && index < CurrentMiniGameCount ? CurrentMiniGameNames[index] : std::string_view{};
}

// Reads a value name (exact spelling); false leaves out unchanged.
constexpr bool TryParse(std::string_view name, CurrentMiniGame& out) {
    for (int32_t index = 0; index < CurrentMiniGameCount; ++index) {
        if (CurrentMiniGameNames[index] == name) {
            out = static_cast<CurrentMiniGame>(index);
            return true;
        }
    }
    return false;
}
