#pragma once
// Which body-part table dresses a character.
#include <array>
#include <cstdint>
#include <string_view>

enum class TypeBody : int32_t {
    brawnix = 0,
    invicible = 1,
    brawnixEnemy = 2,
    boss = 3,
};

inline constexpr int TypeBodyCount = 4;

// Value names, indexed by value; saved keys, data files and event texts spell values this way.
inline constexpr std::array<std::string_view, 4> TypeBodyNames{"brawnix", "invicible", "brawnixEnemy",
                                                               "boss"};

// Empty for a value outside the enumeration.
constexpr std::string_view ToString(TypeBody value) {
    const auto index = static_cast<int32_t>(value);
    return index >= 0 && index < TypeBodyCount ? TypeBodyNames[index] : std::string_view{};
}

// Reads a value name (exact spelling); false leaves out unchanged.
constexpr bool TryParse(std::string_view name, TypeBody& out) {
    for (int32_t index = 0; index < TypeBodyCount; ++index) {
        if (TypeBodyNames[index] == name) {
            out = static_cast<TypeBody>(index);
            return true;
        }
    }
    return false;
}
