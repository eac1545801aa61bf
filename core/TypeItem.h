#pragma once
// Shop item kinds.
#include <array>
#include <cstdint>
#include <string_view>

enum class TypeItem : int32_t {
    Hair = 0,
    Skins = 1,
    Trail = 2,
    Skills = 3,
    Pets = 4,
};

inline constexpr int TypeItemCount = 5;

// Value names, indexed by value; saved keys, data files and event texts spell values this way.
inline constexpr std::array<std::string_view, 5> TypeItemNames{"Hair", "Skins", "Trail", "Skills", "Pets"};

// Empty for a value outside the enumeration.
constexpr std::string_view ToString(TypeItem value) {
    const auto index = static_cast<int32_t>(value);
    return index >= 0 && index < TypeItemCount ? TypeItemNames[index] : std::string_view{};
}

// Reads a value name (exact spelling); false leaves out unchanged.
constexpr bool TryParse(std::string_view name, TypeItem& out) {
    for (int32_t index = 0; index < TypeItemCount; ++index) {
        if (TypeItemNames[index] == name) {
            out = static_cast<TypeItem>(index);
            return true;
        }
    }
    return false;
}
