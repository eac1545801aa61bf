#pragma once
// Recipes as JSON text. A recipe file is an object {"sounds": [...], "music": [...]}; each entry is one
// recipe object whose keys are the field names of SoundRecipe / MusicRecipe:
//
//   {"name": "Punch", "gain": 0.8, "seed": 7, "layers": [
//      {"type": "tone", "wave": "sine", "sweep": {"from": 180, "to": 50, "curve": "exponential"},
//       "envelope": {"attack": 0.002, "decay": 0.08, "sustain": 0, "hold": 0, "release": 0.05}},
//      {"type": "noise", "noise": "pink", "lowPass": {"cutoff": 3000, "cutoffEnd": 400}, "gain": 0.5}]}
//
//   {"name": "Loop", "tempo": 112, "beatsPerBar": 4, "bars": 4, "tracks": [
//      {"name": "bass", "gain": 0.5, "layers": [{"type": "tone", "wave": "triangle"}],
//       "notes": [{"beat": 0, "length": 1, "pitch": "C2"}, {"beat": 2, "chord": ["C4", "E4", 392.0]},
//                 {"beat": 3, "length": 0.25}]}]}
//
// Missing keys take the struct defaults; unknown keys are errors (they are nearly always typos). Every error
// names the source, the recipe (by name, else "sounds row 3") and the field path ("layers[1].gain"). A bad
// recipe is left out; the others in the file are kept.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/MusicRecipe.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/json/DataError.h"

struct RecipeSet {
    std::vector<SoundRecipe> sounds;
    std::vector<MusicRecipe> music;
    std::vector<DataError> errors;
};

namespace RecipeJson {

// source names the text in the errors (a file name).
RecipeSet Parse(std::string_view text, std::string_view source = "recipes");
// A single recipe object.
std::optional<SoundRecipe> ParseSound(std::string_view text, std::vector<DataError>& errors);
std::optional<MusicRecipe> ParseMusic(std::string_view text, std::vector<DataError>& errors);

std::string Write(const SoundRecipe& recipe);
std::string Write(const MusicRecipe& recipe);
// A whole file, the form Parse reads.
std::string Write(const RecipeSet& recipes);

}  // namespace RecipeJson
