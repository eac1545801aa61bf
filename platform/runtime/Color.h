/*
 * A small value type for colours, with presets, byte conversion, blending and arithmetic. The
 * operations return new values and do not clamp channels, so results may leave 0..1.
 */
#pragma once
#include <optional>
#include <string_view>

#include "platform/runtime/Mathf.h"

// Linear 0..1 RGBA.
struct Color {
    // A default colour is opaque black, unlike clear(), which has zero alpha.
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // Not the same as the parsed name "yellow", which is ffff00; green() likewise differs from the
    // name "green", 008000.
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // "#RGB", "#RRGGBB", "#RRGGBBAA" (the '#' optional). Empty on anything else.
    static std::optional<Color> ParseHtmlString(std::string_view text);
    // The inputs are not range checked: 510 gives 2.0.
    static Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static Color Lerp(Color x, Color y, float t) {
        // Values of t outside 0..1 return an end colour rather than extrapolating.
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Alpha is scaled as well; use WithAlpha afterwards to keep a chosen opacity.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Compares floats exactly, so colours that differ only by rounding are unequal.
    constexpr bool operator==(const Color&) const = default;
};
