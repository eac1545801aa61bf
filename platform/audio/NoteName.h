#pragma once
// Note names as authored in music recipes: a letter A-G, an optional '#' or 'b', an octave ("C4", "F#2",
// "Bb3"). Equal temperament with A4 = 440 Hz.
#include <optional>
#include <string_view>

namespace NoteName {
std::optional<float> Frequency(std::string_view name);
// The MIDI key number (C4 = 60); none outside 0..127.
std::optional<int> Key(std::string_view name);
}  // namespace NoteName
