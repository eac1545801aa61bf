/*
 * Translates between layer names and numbers through one fixed table and builds masks from names.
 * GetMask sends each name through NameToLayer and turns the number into a bit with Of, so the
 * failure value -1 passes through as an empty mask.
 */
#include "platform/runtime/Layers.h"

#include <array>

namespace {
// The position in the table is the layer number, so the order has to match the constants in
// Layers.h: "Ground" at index 6 is Layers::Ground. Names are compared exactly, so "Ignore Raycast"
// needs its space although the constant has none.
constexpr std::array<std::string_view, 32> kNames = {"Default",
                                                     "TransparentFX",
                                                     "Ignore Raycast",
                                                     "Ragdoll",
                                                     "Water",
                                                     "UI",
                                                     "Ground",
                                                     "Character",
                                                     "Skin",
                                                     "Effect",
                                                     "HiddenCrowd",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     "",
                                                     ""};
}

// Linear search that returns the first match; case matters.
int LayerMask::NameToLayer(std::string_view name) {
    // An empty name is refused before the search, so it never yields a layer number.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (kNames[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    // Out-of-range numbers give empty text instead of reading past the table.
    if (layer < 0 || layer >= 32) return {};
    return std::string(kNames[layer]);
}

// Names "Water" and "UI" are layers 4 and 5, so the mask is 16 | 32 = 48. An empty list gives a
// mask of 0.
LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m;
    for (std::string_view n : names)
        m = m | Of(NameToLayer(n));
    return m;
}
