#pragma once
// The online rankings.
#include <array>
#include <cstdint>
#include <string_view>

enum class TypeRanking : int32_t {
    IO = 0,
    BattleRoyal = 1,
    Slapking = 2,
};

inline constexpr int TypeRankingCount = 3;

// Value names, indexed by value; saved keys, data files and event texts spell values this way.
inline constexpr std::array<std::string_view, 3> TypeRankingNames{"IO", "BattleRoyal", "Slapking"};

// Empty for a value outside the enumeration.
constexpr std::string_view ToString(TypeRanking value) {
    const auto index = static_cast<int32_t>(value);
    return index >= 0 && index < TypeRankingCount ? TypeRankingNames[index] : std::string_view{};
}

// Reads a value name (exact spelling); false leaves out unchanged.
constexpr bool TryParse(std::string_view name, TypeRanking& out) {
    for (int32_t index = 0; index < TypeRankingCount; ++index) {
        if (TypeRankingNames[index] == name) {
            out = static_cast<TypeRanking>(index);
            return true;
        }
    }
    return false;
}
