#pragma once
// One named sound of the authored list. A play picks one of its clips at random; several items may share
// a name, and a play by name plays every one of them.
#include <limits>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

struct AudioItem {
    std::string name;
    float volume = 1.0f;  // multiplied by the player's volume setting
    // Seconds two positioned plays of this item must lie apart.
    float MinTimeBetweenCall = 0.0f;
    bool loop = false;
    std::vector<ClipRef> clip;
    // Game time of the last positioned play; never played yet, so the first play always sounds.
    float lastTimePlayed = -std::numeric_limits<float>::infinity();
};
