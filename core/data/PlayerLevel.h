#pragma once
// The hero's current level record: what the next level needs (at the top level, the experience cap).
#include "core/PrefDouble.h"
#include "core/SavedKeys.h"

struct PlayerLevel {
    double expRequired = 0;
    double reward = 0;  // copied from the level table; not paid out
    // Experience gathered towards the next level: the saved "expCurrent", read and written on every access.
    PrefDouble expCurrent{SavedKeys::ExpCurrent, SavedKeys::ExpCurrentDefault};

    // Assigning a new record copies the numbers; expCurrent always names the same saved key.
    PlayerLevel& operator=(const PlayerLevel& other) {
        expRequired = other.expRequired;
        reward = other.reward;
        return *this;
    }
};
