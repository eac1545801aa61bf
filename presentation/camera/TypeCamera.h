#pragma once
#include <cstdint>

// Index of a virtual camera in CameraController::vcams.
enum class TypeCamera : int32_t {
    Idle = 0,      // the hub
    Minigame = 1,  // the arenas
};
