#pragma once
// Renders recipes to clips. Deterministic: noise comes from a generator seeded by the recipe, and nothing
// else varies between runs. Recipes are checked first; a bad one logs "[audio] ..." and gives no clip.
#include "platform/audio/AudioClip.h"
#include "platform/audio/MusicRecipe.h"
#include "platform/audio/SoundRecipe.h"

namespace Synthesizer {

inline constexpr int kDefaultSampleRate = 48000;

ClipRef Render(const SoundRecipe& recipe, int sampleRate = kDefaultSampleRate);
ClipRef Render(const MusicRecipe& recipe, int sampleRate = kDefaultSampleRate);

// Envelope level at t seconds after the layer's start when the gate closes at gateSeconds.
float EnvelopeLevel(const Envelope& envelope, float t, float gateSeconds);
// The seed noise uses: the recipe's own, or one derived from its name.
uint32_t EffectiveSeed(uint32_t seed, const std::string& name);

}  // namespace Synthesizer
