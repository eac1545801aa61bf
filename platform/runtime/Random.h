#pragma once
// Seeded random source; each world owns one so a run repeats exactly from its seed.
#include <cstdint>

#include "platform/runtime/Vector2.h"
#include "platform/runtime/Vector3.h"

class Random {
public:
    explicit Random(uint64_t seed = 1) { SetSeed(seed); }
    void SetSeed(uint64_t seed);

    // [min, max) for integers; min when the range is empty.
    int Range(int min, int maxExclusive);
    // [min, max] for floats.
    float Range(float min, float maxInclusive);
    // [0, 1].
    float Value();
    Vector3 InsideUnitSphere();
    Vector2 InsideUnitCircle();
    Vector3 OnUnitSphere();
    uint64_t NextU64();

private:
    uint64_t s[4]{};
};
