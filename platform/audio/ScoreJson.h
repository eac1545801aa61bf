#pragma once
// A music score as JSON text, one score a file:
//
//   {"name": "Loop", "tempo": 120, "beatsPerBar": 4, "gain": 1, "humanize": 6, "tail": 4,
//    "channels": [{"name": "drums", "drums": true, "program": 0, "volume": 110},
//                 {"name": "bass", "program": 38, "pan": -10, "reverb": 20, "chorus": 0}],
//    "patterns": [
//      {"name": "beat", "channel": "drums", "bars": 1, "stepsPerBeat": 4,
//       "grid": {"kick": "x...x...x...x...", "snare": "....x.......x..."}},
//      {"name": "line", "channel": "bass", "bars": 2, "notes": ["0 C2 0.5", "0.5 C2 0.5 80", "4 Eb2+G2 2"]}],
//    "sections": [{"name": "A", "bars": 8, "play": ["beat", {"pattern": "line", "transpose": 5, "from": 4,
//                                                           "bars": 4, "velocity": 0.8}]}],
//    "form": ["A", "A"]}
//
// A note is "beat key length [velocity]": the beat from the pattern's start, a key (a note name such as
// C4, F#2, Bb3, a MIDI number, or on a drum channel a drum name: kick, snare, clap, hat, openhat, crash,
// ride, tom1..tom4 ...), several keys joined by '+' for a chord, the length in beats and a velocity 1..127
// (100 when left out). A grid row is one character a step: 'X' accent (120), 'x' hit (100), 'o' soft (70),
// '-' holds the note before one more step, '.' rests; spaces and '|' are only for the eye. Errors name the
// source, the score and the field; a score with any error is refused whole.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/audio/MusicScore.h"
#include "platform/json/DataError.h"

namespace ScoreJson {

std::optional<MusicScore> Parse(std::string_view text, std::string_view source,
                                std::vector<DataError>& errors);
// The MIDI key of a General MIDI drum name; none for an unknown name.
std::optional<int> DrumKey(std::string_view name);

}  // namespace ScoreJson
