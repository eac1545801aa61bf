#pragma once
// The currency a daily mission pays.
#include <array>
#include <cstdint>
#include <string_view>

enum class TypeRewardMisson : int32_t {
    gem = 0,
    exp = 1,
    shard = 2,
};

inline constexpr int TypeRewardMissonCount = 3;

// Value names, indexed by value; saved keys, data files and event texts spell values this way.
inline constexpr std::array<std::string_view, 3> TypeRewardMissonNames{"gem", "exp", "shard"};

// Empty for a value outside the enumeration.
constexpr std::string_view ToString(TypeRewardMisson value) {
    const auto index = static_cast<int32_t>(value);
    return index >= 0 && index < TypeRewardMissonCount ? TypeRewardMissonNames[index] : std::string_view{};
}

// Reads a value name (exact spelling); false leaves out unchanged.
constexpr bool TryParse(std::string_view name, TypeRewardMisson& out) {
    for (int32_t index = 0; index < TypeRewardMissonCount; ++index) {
        if (TypeRewardMissonNames[index] == name) {
            out = static_cast<TypeRewardMisson>(index);
            return true;
        }
    }
    return false;
}
