#pragma once
// The project's 32 named layers and masks over them.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Layers {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Ragdoll = 3;  // bones of a fallen body
inline constexpr int Water = 4;
inline constexpr int UI = 5;
inline constexpr int Ground = 6;
inline constexpr int Character = 7;
inline constexpr int Skin = 8;
inline constexpr int Effect = 9;
inline constexpr int HiddenCrowd = 10;  // decorative characters hidden while the hero trains
inline constexpr int Count = 32;
}  // namespace Layers

struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t bits) : value(bits) {}
    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    static constexpr LayerMask Of(int layer) {
        return LayerMask(layer >= 0 && layer < 32 ? (1u << layer) : 0u);
    }

    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // Empty text for an unnamed layer.
    static std::string LayerToName(int layer);
    // Unknown names are ignored.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0;
    }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr LayerMask operator~() const { return LayerMask(~value); }
    constexpr bool operator==(const LayerMask&) const = default;
};
