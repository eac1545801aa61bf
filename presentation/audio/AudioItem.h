#pragma once
// One named sound of the authored list. A play picks one of its clips at random, never the same one a
// third time running; several items may share a name (layers of one sound), and a play by name plays
// every one of them.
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
    // The music's level while this sound rings (1: the music is left alone); big moments duck it.
    float duck = 1.0f;
    // Game time of the last positioned play; never played yet, so the first play always sounds.
    float lastTimePlayed = -std::numeric_limits<float>::infinity();
    // The clip picked last and how many times running it was picked: bookkeeping of plays, kept even on
    // items held const (a boss's).
    mutable int lastClip = -1;
    mutable int streak = 0;
};
