#pragma once
// How each tweenable type blends: unclamped (so overshooting eases overshoot), plus what "relative" and
// "incremental" loops add. A new tweenable type needs a specialisation here.
#include <cstdint>

#include "platform/runtime/Math.h"

template <class T>
struct TweenMath;

template <>
struct TweenMath<float> {
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    // The end of a relative tween: `by` past the start.
    static float Offset(float start, float by) { return start + by; }
    // Where cycle n of an incremental tween starts.
    static float Advance(float start, float end, int64_t n) {
        return start + (end - start) * static_cast<float>(n);
    }
};

template <>
struct TweenMath<Vector2> {
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return Vector2::LerpUnclamped(a, b, t); }
    static Vector2 Offset(Vector2 start, Vector2 by) { return start + by; }
    static Vector2 Advance(Vector2 start, Vector2 end, int64_t n) {
        return start + (end - start) * static_cast<float>(n);
    }
};

template <>
struct TweenMath<Vector3> {
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); }
    static Vector3 Offset(Vector3 start, Vector3 by) { return start + by; }
    static Vector3 Advance(Vector3 start, Vector3 end, int64_t n) {
        return start + (end - start) * static_cast<float>(n);
    }
};

template <>
struct TweenMath<Color> {
    static Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static Color Offset(Color start, Color by) {
        return {start.r + by.r, start.g + by.g, start.b + by.b, start.a + by.a};
    }
    static Color Advance(Color start, Color end, int64_t n) {
        float k = static_cast<float>(n);
        return {start.r + (end.r - start.r) * k, start.g + (end.g - start.g) * k,
                start.b + (end.b - start.b) * k, start.a + (end.a - start.a) * k};
    }
};

template <>
struct TweenMath<Quaternion> {
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
        return Quaternion::SlerpUnclamped(a, b, t);
    }
    // Relative rotations apply after the start rotation.
    static Quaternion Offset(Quaternion start, Quaternion by) { return (start * by).normalized(); }
    static Quaternion Advance(Quaternion start, Quaternion end, int64_t n) {
        Quaternion step = end * Quaternion::Inverse(start);
        return (Quaternion::SlerpUnclamped(Quaternion::identity(), step, static_cast<float>(n)) * start)
            .normalized();
    }
};
