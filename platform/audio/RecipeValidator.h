#pragma once
// Range checks shared by every way a recipe arrives (JSON or code), so the synthesiser only ever sees sane
// values: finite numbers, audible frequencies, bounded lengths.
#include <vector>

#include "platform/audio/MusicRecipe.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/json/DataError.h"

namespace RecipeValidator {

inline constexpr float kMaxSoundSeconds = 30.0f;
inline constexpr float kMaxMusicSeconds = 600.0f;

std::vector<DataError> Check(const SoundRecipe& recipe);
std::vector<DataError> Check(const MusicRecipe& recipe);

}  // namespace RecipeValidator
