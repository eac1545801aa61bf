#pragma once
// Renders a music score to a seamless stereo loop with a General MIDI sound font (FluidSynth). Key events
// land on their exact sample; after the last bar the synthesiser keeps ringing for the score's tail, and
// that tail is laid over the loop's start, so the end flows into the beginning as if played again. The
// score's gain is applied and the loop's peaks are evened out by a look-ahead limiter (LoopLimiter) under
// -2 dBFS. Safe to call from a worker thread;
// each call has a synthesiser of its own.
#include <atomic>
#include <filesystem>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MusicScore.h"

namespace SoundFontSynth {

// The sound font of the Debian package timgm6mb-soundfont.
inline constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

struct Result {
    ClipRef clip;           // null on failure
    std::string error;      // why, when there is no clip
    float scaledBy = 1.0f;  // the deepest the limiter had to cut (1: not at all)
};

// `cancel`, when given, is polled between blocks; a set flag ends the render with an error.
Result Render(const MusicScore& score, const std::filesystem::path& soundFont, int sampleRate,
              const std::atomic<bool>* cancel = nullptr);

}  // namespace SoundFontSynth
