/*
 * Plays a score's key events through a synthesiser made for this one call and returns the sound as
 * an interleaved stereo clip exactly one loop long. Input, settings, synthesiser, font and
 * channels are set up in that order, and a failure at any step returns a Result with an error and
 * no clip. Time moves forward only in renderTo: the audio up to an event's frame is produced
 * first, then the event is sent, so events must come in rising beat order. The buffer holds loop
 * and tail until the tail has been folded onto the start; gain and limiter then work on the
 * finished sum.
 */
#include "platform/audio/SoundFontSynth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include <fmt/format.h>

#include "platform/audio/LoopLimiter.h"
#include "platform/audio/MasterLimiter.h"
#include "platform/runtime/Log.h"

namespace SoundFontSynth {
namespace {

// The library's own messages join the game's log; its chatter (info, debug) is dropped.
void LibraryLog(int level, const char* message, void*) {
    if (level == FLUID_PANIC || level == FLUID_ERR) {
        Log::Error("[audio] synthesiser: {}", message);
    } else if (level == FLUID_WARN) {
        Log::Warning("[audio] synthesiser: {}", message);
    }
}

// The library's log handlers are global to the process, not per synthesiser, so they are installed
// once. Renders starting together on several threads wait here until the first has finished.
void RouteLibraryLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        fluid_set_log_function(FLUID_PANIC, LibraryLog, nullptr);
        fluid_set_log_function(FLUID_ERR, LibraryLog, nullptr);
        fluid_set_log_function(FLUID_WARN, LibraryLog, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    });
}

struct SettingsDeleter {
    void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};

// The longest stretch rendered between two looks at the cancel flag: at 48000 Hz about 85 ms of
// audio.
constexpr int kBlockFrames = 4096;
constexpr float kMusicCeiling = 0.8f;  // -1.9 dBFS

}  // namespace

Result Render(const MusicScore& score, const std::filesystem::path& soundFont, int sampleRate,
              const std::atomic<bool>* cancel) {
    Result result;
    RouteLibraryLog();
    // With an error code the check does not throw; a path that cannot be examined ends as the same
    // "no sound font" error.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(soundFont, ec)) {
        result.error = fmt::format("no sound font at {}", soundFont.string());
        return result;
    }
    const double loopBeats = score.LoopBeats();
    // Written as a negated comparison so that a NaN length is refused too.
    if (!(loopBeats > 0.0) || score.channels.empty()) {
        result.error = fmt::format("{}: the score plays nothing", score.name);
        return result;
    }

    // Declared before the synthesiser and so destroyed after it, because the synthesiser uses
    // these settings as long as it lives.
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
    if (!settings) {
        result.error = "the synthesiser's settings could not be made";
        return result;
    }
    // These values must be in place before new_fluid_synth, which reads them when it builds the
    // synthesiser. The library's own locking can be off because only this call touches the
    // synthesiser.
    fluid_settings_setnum(settings.get(), "synth.sample-rate", sampleRate);
    fluid_settings_setnum(settings.get(), "synth.gain", 0.5);
    fluid_settings_setint(settings.get(), "synth.polyphony", 256);
    fluid_settings_setint(settings.get(), "synth.reverb.active", 1);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 1);
    fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
    fluid_settings_setint(settings.get(), "synth.threadsafe-api", 0);
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
    if (!synth) {
        result.error = "the synthesiser could not be started";
        return result;
    }
    // The final 0 leaves the channels' presets alone; the loop below picks each one explicitly.
    const int font = fluid_synth_sfload(synth.get(), soundFont.string().c_str(), 0);
    if (font == FLUID_FAILED) {
        result.error = fmt::format("the sound font {} could not be read", soundFont.string());
        return result;
    }

    // A channel's index in the score is its MIDI channel number, which is why events can pass
    // e.channel on unchanged. Setting the type lets drums sit on any channel instead of only
    // MIDI's usual tenth.
    for (size_t c = 0; c < score.channels.size() && c < 16; ++c) {
        const ScoreChannel& ch = score.channels[c];
        const int midi = static_cast<int>(c);
        fluid_synth_set_channel_type(synth.get(), midi, ch.drums ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
        // Sound fonts keep their percussion kits in bank 128, so a drum channel's own bank value
        // is ignored.
        const int bank = ch.drums ? 128 : ch.bank;
        if (fluid_synth_program_select(synth.get(), midi, font, bank, ch.program) != FLUID_OK) {
            result.error = fmt::format("{}: channel \"{}\": the sound font has no preset {}:{}", score.name,
                                       ch.name, bank, ch.program);
            return result;
        }
        fluid_synth_cc(synth.get(), midi, 7, ch.volume);
        // Pan is stored around 0 but sent around 64: a pan of -10 goes out as 54.
        fluid_synth_cc(synth.get(), midi, 10, ch.pan + 64);
        fluid_synth_cc(synth.get(), midi, 91, ch.reverb);
        fluid_synth_cc(synth.get(), midi, 93, ch.chorus);
    }

    const double framesPerBeat = score.SecondsPerBeat() * sampleRate;
    const int64_t loopFrames = std::max<int64_t>(1, std::llround(loopBeats * framesPerBeat));
    const int64_t tailFrames = std::llround(static_cast<double>(score.tailSeconds) * sampleRate);
    const int64_t total = loopFrames + tailFrames;
    std::vector<float> data(static_cast<size_t>(2 * total), 0.0f);

    int64_t written = 0;
    // Takes an absolute frame, not a duration, and returns false only when cancelled. The target
    // is capped at the buffer's end, and a frame already reached renders nothing, so several
    // events on one beat form a chord.
    auto renderTo = [&](int64_t frame) {
        frame = std::min(frame, total);
        while (written < frame) {
            if (cancel && cancel->load(std::memory_order_relaxed)) return false;
            const int n = static_cast<int>(std::min<int64_t>(kBlockFrames, frame - written));
            // Left and right go to the same array, one float apart with a stride of 2, which
            // interleaves them directly.
            fluid_synth_write_float(synth.get(), n, data.data(), static_cast<int>(2 * written), 2,
                                    data.data(), static_cast<int>(2 * written + 1), 2);
            written += n;
        }
        return true;
    };
    for (const ScoreEvent& e : score.Events()) {
        // Each position is rounded from the beat itself rather than added up from gaps, so
        // rounding errors do not build up along the loop.
        if (!renderTo(std::llround(e.beat * framesPerBeat))) {
            result.error = "cancelled";
            return result;
        }
        if (e.velocity > 0) {
            fluid_synth_noteon(synth.get(), e.channel, e.key, e.velocity);
        } else {
            fluid_synth_noteoff(synth.get(), e.channel, e.key);
        }
    }
    // Renders what is left after the last event, tail included, while released notes and reverb
    // die away.
    if (!renderTo(total)) {
        result.error = "cancelled";
        return result;
    }

    // The tail rings on over the loop's start, wrapping as often as it is longer than the loop.
    for (int64_t i = loopFrames; i < total; ++i) {
        // With a loop of 1000 frames and a tail of 2500, frame 2300 lands on frame 300. Reads stay
        // at or beyond loopFrames and writes below it, so no folded value is read again.
        const size_t to = static_cast<size_t>(2 * (i % loopFrames));
        data[to] += data[static_cast<size_t>(2 * i)];
        data[to + 1] += data[static_cast<size_t>(2 * i + 1)];
    }
    // The tail may go only now that it has been folded in. Gain and limiting come later still,
    // since the overlap can raise the peaks.
    data.resize(static_cast<size_t>(2 * loopFrames));
    for (float& s : data)
        s *= score.gain;
    // A hair under the master limiter's ceiling, so the mix never has to hold the music down on its own.
    result.scaledBy = LoopLimiter::Process(data, 2, sampleRate, kMusicCeiling);
    result.clip = std::make_shared<AudioClip>(score.name, sampleRate, std::move(data), 2);
    return result;
}

}  // namespace SoundFontSynth
