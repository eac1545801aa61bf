#pragma once
// The three trained attributes and the training station kinds.
#include <array>
#include <cstdint>
#include <string_view>

enum class TypeTrainZone : int32_t {
    Arms = 0,
    Magic = 1,
    Body = 2,
};

inline constexpr int TypeTrainZoneCount = 3;

// Value names, indexed by value; saved keys, data files and event texts spell values this way.
inline constexpr std::array<std::string_view, 3> TypeTrainZoneNames{"Arms", "Magic", "Body"};

// Empty for a value outside the enumeration.
constexpr std::string_view ToString(TypeTrainZone value) {
    const auto index = static_cast<int32_t>(value);
    return index >= 0 && index < TypeTrainZoneCount ? TypeTrainZoneNames[index] : std::string_view{};
}

// Reads a value name (exact spelling); false leaves out unchanged.
constexpr bool TryParse(std::string_view name, TypeTrainZone& out) {
    for (int32_t index = 0; index < TypeTrainZoneCount; ++index) {
        if (TypeTrainZoneNames[index] == name) {
            out = static_cast<TypeTrainZone>(index);
            return true;
        }
    }
    return false;
}
