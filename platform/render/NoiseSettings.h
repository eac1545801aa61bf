#pragma once
#include "platform/runtime/Vector3.h"

// A camera shake profile: how far (world units, degrees) and how fast (cycles per second) each axis
// moves at gains of 1.
struct NoiseSettings {
    Vector3 positionAmplitude{0.05f, 0.05f, 0.0f};
    Vector3 rotationAmplitude{0.6f, 0.6f, 0.3f};
    Vector3 frequency{1.0f, 1.3f, 0.7f};
};
