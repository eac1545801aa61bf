#pragma once
// A snapshot of one state's playback on a layer.
#include <string_view>

#include "platform/animation/AnimatorHash.h"

struct AnimatorStateInfo {
    int shortNameHash = 0;  // of the state's name
    int fullPathHash = 0;   // of "<layer name>.<state name>"
    // Loops counted in the integer part; a finished non-looping state stays at or above 1.
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds one pass takes at the state's own speed
    float speed = 1.0f;
    float speedMultiplier = 1.0f;
    bool loop = false;

    // True for the state's own name or its "<layer>.<state>" path.
    bool IsName(std::string_view name) const {
        int h = AnimatorStringToHash(name);
        return shortNameHash != 0 && (h == shortNameHash || h == fullPathHash);
    }
};
