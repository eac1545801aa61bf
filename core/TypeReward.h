#pragma once
// Lucky wheel prize kinds.
#include <array>
#include <cstdint>
#include <string_view>

enum class TypeReward : int32_t {
    Gem = 0,
    Money = 1,
    ShardPet = 2,
    Hair = 3,
    Skin = 4,
};

inline constexpr int TypeRewardCount = 5;

// Value names, indexed by value; saved keys, data files and event texts spell values this way.
inline constexpr std::array<std::string_view, 5> TypeRewardNames{"Gem", "Money", "ShardPet", "Hair", "Skin"};

// Empty for a value outside the enumeration.
constexpr std::string_view ToString(TypeReward value) {
    const auto index = static_cast<int32_t>(value);
    return index >= 0 && index < TypeRewardCount ? TypeRewardNames[index] : std::string_view{};
}

// Reads a value name (exact spelling); false leaves out unchanged.
constexpr bool TryParse(std::string_view name, TypeReward& out) {
    for (int32_t index = 0; index < TypeRewardCount; ++index) {
        if (TypeRewardNames[index] == name) {
            out = static_cast<TypeReward>(index);
            return true;
        }
    }
    return false;
}
