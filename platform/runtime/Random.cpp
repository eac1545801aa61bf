/*
 * Draws repeatable numbers and points from a four-word state that a single seed fills. Each draw
 * advances that state through NextU64, so adding or reordering calls changes everything drawn
 * afterwards.
 */
#include "platform/runtime/Random.h"

#include <cmath>

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::SetSeed(uint64_t seed) {
    // SplitMix advances seed by reference, so the four words differ and cannot all be zero, a
    // state the generator would never leave.
    for (uint64_t& v : s)
        v = SplitMix(seed);
}

uint64_t Random::NextU64() {
    // xoshiro256**
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widening first keeps the subtraction from overflowing on ranges wider than int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextU64() % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so both ends are reachable.
    return static_cast<float>(NextU64() >> 40) / 16777215.0f;
}

float Random::Range(float min, float maxInclusive) {
    return min + (maxInclusive - min) * Value();
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        // Braces evaluate left to right, which fixes the draw order. Points outside the sphere are
        // redrawn, keeping the spread even.
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 p = InsideUnitSphere();
        float m = p.magnitude();
        // Very short vectors are redrawn, since dividing by them would magnify rounding.
        if (m > 1e-3f) return p / m;
    }
}
