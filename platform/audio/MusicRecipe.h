#pragma once
// A music loop as data: tracks of notes on a beat grid, each track voiced by layers as in a sound recipe.
// The loop is exactly bars × beatsPerBar beats long; tails that ring past the end wrap to the start, so the
// clip loops without a seam.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/SoundRecipe.h"

struct MusicNote {
    float beat = 0.0f;    // start, in beats from the loop's start
    float length = 1.0f;  // gate, in beats
    // Hz; several make a chord. Empty: an unpitched hit that plays the layers at their own frequencies.
    std::vector<float> frequencies;
    float velocity = 1.0f;
    bool operator==(const MusicNote&) const = default;
};

// A pitched note transposes each tone layer so it starts at note × ratio (a sweep keeps its shape).
struct MusicTrack {
    std::string name;
    float gain = 1.0f;
    std::vector<SoundLayer> layers;
    std::vector<MusicNote> notes;
    bool operator==(const MusicTrack&) const = default;
};

struct MusicRecipe {
    std::string name;
    float tempo = 120.0f;  // beats per minute
    int beatsPerBar = 4;
    int bars = 4;
    float gain = 1.0f;
    uint32_t seed = 0;  // 0 derives one from the name
    std::vector<MusicTrack> tracks;
    bool operator==(const MusicRecipe&) const = default;

    float SecondsPerBeat() const { return 60.0f / tempo; }
    float LoopBeats() const { return static_cast<float>(bars * beatsPerBar); }
    float LoopSeconds() const { return LoopBeats() * SecondsPerBeat(); }
};
