#pragma once
// The phase of an arena's match: Waiting while preparing or counting down, Started while the fight runs.
#include <array>
#include <cstdint>
#include <string_view>

enum class StatusMiniGame : int32_t {
    Waiting = 0,
    Started = 1,
};

inline constexpr int StatusMiniGameCount = 2;

// Value names, indexed by value; saved keys, data files and event texts spell values this way.
inline constexpr std::array<std::string_view, 2> StatusMiniGameNames{"Waiting", "Started"};

// Empty for a value outside the enumeration.
constexpr std::string_view ToString(StatusMiniGame value) {
    const auto index = static_cast<int32_t>(value);
    return index >= 0 && index < StatusMiniGameCount ? StatusMiniGameNames[index] : std::string_view{};
}

// Reads a value name (exact spelling); false leaves out unchanged.
constexpr bool TryParse(std::string_view name, StatusMiniGame& out) {
    for (int32_t index = 0; index < StatusMiniGameCount; ++index) {
        if (StatusMiniGameNames[index] == name) {
            out = static_cast<StatusMiniGame>(index);
            return true;
        }
    }
    return false;
}
