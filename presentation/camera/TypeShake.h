#pragma once
#include <cstdint>

// The camera shake presets; CameraController holds each one's duration, amplitude and frequency.
enum class TypeShake : int32_t {
    normalPunch = 0,
    powerPunch = 1,
    GroundSlam = 2,
    ChangeHand = 3,
};
