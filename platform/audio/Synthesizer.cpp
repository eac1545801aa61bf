/*
 * Computes sounds sample by sample from oscillators and noise and sums them into one mono buffer.
 * Both Render overloads check the recipe, size the buffer, settle the seed, call RenderLayer for
 * every layer to be heard, and let Finish scale and clamp the sum. A sound effect runs once and is
 * as long as its longest layer; music has a fixed loop length, and notes that pass its end wrap to
 * the start. RenderLayer keeps oscillator, noise and filter state in locals, so calls share
 * nothing but the buffer they add to.
 */
#include "platform/audio/Synthesizer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "platform/audio/RecipeValidator.h"
#include "platform/runtime/Log.h"

namespace Synthesizer {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// splitmix64: tiny, fast, and identical on every platform (the standard distributions are not).
class NoiseSource {
public:
    explicit NoiseSource(uint64_t seed) : state(seed) {}
    uint64_t NextBits() {
        // The state itself only steps by an odd constant, so it passes through all 2^64 values
        // before repeating; the shifts and multiplications scramble a copy.
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [-1, 1).
    float Next() { return static_cast<float>(static_cast<double>(NextBits() >> 11) * 0x1.0p-52 - 1.0); }

private:
    uint64_t state;
};

// Turns a recipe seed and up to four indices into the seed of one layer's noise. The last three
// occupy separate 16-bit fields, so they stay apart while below 65536, and swapping two indices
// gives another result. The generator step then makes neighbouring indices yield unrelated seeds.
uint64_t MixSeed(uint64_t seed, uint64_t a, uint64_t b = 0, uint64_t c = 0, uint64_t d = 0) {
    NoiseSource s(seed ^ (a * 0x100000001B3ull) ^ (b << 16) ^ (c << 32) ^ (d << 48));
    return s.NextBits();
}

// Removes the step discontinuity of a naive saw or square (polynomial band-limited step).
double PolyBlep(double t, double dt) {
    // t is the phase in 0..1 and dt its step per sample; only the samples directly beside the wrap
    // are changed. At t = 0 the result is -1 and just before 1 it nears +1, so a saw jumping from
    // 1 to -1 passes through 0 instead.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Expects a phase in [0, 1), which RenderLayer maintains.
double Oscillator(Waveform wave, double phase, double dt, double duty) {
    switch (wave) {
        case Waveform::Sine:
            return std::sin(kTwoPi * phase);
        case Waveform::Saw:
            return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case Waveform::Square: {
            // A square has two edges: it rises at phase 0 and falls at `duty`. The second
            // correction needs the phase measured from the falling edge: with duty 0.5, phase 0.25
            // becomes -0.25 and wraps to 0.75.
            double v = phase < duty ? 1.0 : -1.0;
            double falling = phase - duty;
            if (falling < 0.0) falling += 1.0;
            return v + PolyBlep(phase, dt) - PolyBlep(falling, dt);
        }
        case Waveform::Triangle:
            // Runs from -1 at phase 0 to 1 at 0.5 and back; with no jump in it, no step correction
            // is needed.
            return 1.0 - 4.0 * std::fabs(phase - 0.5);
    }
    return 0.0;
}

// Halfway from 440 to 880 Hz the exponential curve gives about 622 Hz, equal musical steps in
// equal times, and the linear one 660. The exponential form needs both ends nonzero and of the
// same sign.
double Glide(double from, double to, double u, SweepCurve curve) {
    if (curve == SweepCurve::Exponential) return from * std::pow(to / from, u);
    return from + (to - from) * u;
}

// The pitch a music note is measured against: for a swept layer, where its sweep begins.
float BaseFrequency(const SoundLayer& layer) {
    return layer.sweep ? layer.sweep->from : layer.frequency;
}

// Adds one layer into out from frame `start` on (wrapping when `wrap`); frequencies are multiplied by
// `transpose`. The layer's gain is applied here, `scale` on top of it.
void RenderLayer(const SoundLayer& layer, int rate, float gate, double transpose, uint64_t seed, float scale,
                 std::vector<float>& out, int64_t start, bool wrap) {
    const double invRate = 1.0 / rate;
    const float length = gate + layer.envelope.release;
    const int64_t frames = static_cast<int64_t>(std::ceil(static_cast<double>(length) * rate));
    const int64_t delayFrames = static_cast<int64_t>(std::llround(static_cast<double>(layer.delay) * rate));
    // Frequencies are held just below half the sample rate, 23520 Hz at 48000. The phase step thus
    // stays under 0.5, and PolyBlep's two ranges cannot overlap.
    const double nyquist = 0.49 * rate;
    const int64_t outFrames = static_cast<int64_t>(out.size());
    // An empty buffer would make the wrapping below divide by zero.
    if (outFrames == 0) return;

    NoiseSource noise(seed);
    double pink0 = 0.0, pink1 = 0.0, pink2 = 0.0;
    double phase = 0.0;
    double filtered = 0.0;
    double highIn = 0.0, highOut = 0.0;
    const double highA = layer.highPass
                             ? std::exp(-kTwoPi * std::min<double>(layer.highPass->cutoff, nyquist) * invRate)
                             : 0.0;
    // Without a time of its own the sweep spans the whole layer, release included.
    const double sweepTime = layer.sweep && layer.sweep->time > 0.0f ? layer.sweep->time : length;

    for (int64_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) * invRate;
        double sample;
        if (layer.kind == LayerKind::Tone) {
            double f = layer.frequency;
            if (layer.sweep) {
                // Once the sweep time is over u stays at 1, so the pitch rests on `to`.
                double u = sweepTime > 0.0 ? std::min(t / sweepTime, 1.0) : 1.0;
                f = Glide(layer.sweep->from, layer.sweep->to, u, layer.sweep->curve);
            }
            // Transposing after the glide keeps the sweep's interval: 440 to 220 Hz with a factor
            // of 2 becomes 880 to 440.
            f = std::min(f * transpose, nyquist);
            const double dt = f * invRate;
            sample = Oscillator(layer.wave, phase, dt, layer.duty);
            // The phase is accumulated instead of computed from t, so it stays continuous while
            // the frequency glides; a jump would be heard as a click.
            phase += dt;
            phase -= std::floor(phase);
        } else {
            const double white = noise.Next();
            if (layer.noise == NoiseColor::Pink) {
                // Three leaky sums of the same white noise, from slow to fast, add progressively
                // more energy towards the low end.
                pink0 = 0.99765 * pink0 + white * 0.0990460;
                pink1 = 0.96300 * pink1 + white * 0.2965164;
                pink2 = 0.57000 * pink2 + white * 1.0526913;
                sample = (pink0 + pink1 + pink2 + white * 0.1848) * 0.25;
            } else {
                sample = white;
            }
        }
        if (layer.lowPass) {
            double cutoff = layer.lowPass->cutoff;
            if (layer.lowPass->cutoffEnd && length > 0.0f) {
                cutoff = Glide(cutoff, *layer.lowPass->cutoffEnd, t / length, SweepCurve::Exponential);
            }
            // The share of the gap to the input closed in one sample: for 1000 Hz at 48000 Hz
            // about 0.12. It is computed per sample because the cutoff may be gliding.
            const double a = 1.0 - std::exp(-kTwoPi * std::min(cutoff, nyquist) * invRate);
            filtered += a * (sample - filtered);
            sample = filtered;
        }
        if (layer.highPass) {
            // Only changes of the input feed the output, so a constant level fades to zero. highIn
            // must take the input before `sample` is overwritten.
            highOut = highA * highOut + 0.5 * (1.0 + highA) * (sample - highIn);  // unity gain at Nyquist
            highIn = sample;
            sample = highOut;
        }
        // The envelope comes after the filters, so their memory cannot smear its attack or let
        // sound outlast its release.
        const float level = EnvelopeLevel(layer.envelope, static_cast<float>(t), gate);
        const float value = static_cast<float>(sample) * level * layer.gain * scale;
        int64_t at = start + delayFrames + i;
        // In a loop of 96000 frames, position 96100 lands on 100. Without wrapping, positions only
        // grow, so the first one past the end finishes the layer; rounding of length and delay can
        // reach that far.
        if (wrap) {
            at %= outFrames;
        } else if (at >= outFrames) {
            break;
        }
        out[static_cast<size_t>(at)] += value;
    }
}

// Runs once, after every layer is in: clamping earlier would distort sums that later layers bring
// back into range.
void Finish(std::vector<float>& samples, float gain) {
    for (float& s : samples)
        s = std::clamp(s * gain, -1.0f, 1.0f);
}

void LogErrors(const char* kind, const std::vector<DataError>& errors) {
    for (const DataError& e : errors)
        Log::Error("[audio] {} {}", kind, e.Text());
}

}  // namespace

// `held` gives the level as though the gate never closed, and the release fades from its value at
// the gate. A gate of 0.0025 s with an attack of 0.005 s closes at level 0.5, so halfway through
// the release the level is 0.25. A zero attack or decay fails its comparison and is skipped
// without a division.
float EnvelopeLevel(const Envelope& e, float t, float gate) {
    auto held = [&e](float s) {
        if (s < 0.0f) return 0.0f;
        if (s < e.attack) return s / e.attack;
        s -= e.attack;
        if (s < e.decay) return 1.0f - (1.0f - e.sustain) * (s / e.decay);
        return e.sustain;
    };
    if (t < 0.0f) return 0.0f;
    if (t < gate) return held(t);
    if (e.release <= 0.0f) return 0.0f;
    float fromLevel = held(gate);
    float u = (t - gate) / e.release;
    return u >= 1.0f ? 0.0f : fromLevel * (1.0f - u);
}

uint32_t EffectiveSeed(uint32_t seed, const std::string& name) {
    if (seed != 0) return seed;
    uint32_t h = 2166136261u;  // FNV-1a
    // Read as unsigned so that bytes above 127 hash alike whether or not the platform's char is
    // signed.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // Zero stands for "no seed given", so it is never handed out as a result.
    return h == 0 ? 1u : h;
}

ClipRef Render(const SoundRecipe& recipe, int sampleRate) {
    assert(sampleRate > 0);
    if (auto errors = RecipeValidator::Check(recipe); !errors.empty()) {
        LogErrors("sound", errors);
        return nullptr;
    }
    double seconds = 0.0;
    for (const SoundLayer& l : recipe.layers) {
        const Envelope& e = l.envelope;
        seconds = std::max(seconds, static_cast<double>(l.delay + e.attack + e.decay + e.hold + e.release));
    }
    // At least one frame, so a recipe of zero length still gives a clip with a sample in it.
    std::vector<float> samples(std::max<size_t>(1, static_cast<size_t>(std::ceil(seconds * sampleRate))),
                               0.0f);
    const uint32_t seed = EffectiveSeed(recipe.seed, recipe.name);
    for (size_t i = 0; i < recipe.layers.size(); ++i) {
        const SoundLayer& l = recipe.layers[i];
        const float gate = l.envelope.attack + l.envelope.decay + l.envelope.hold;
        // Layer indices are counted from 1, and each layer gets noise of its own, so two identical
        // noise layers do not simply double up.
        RenderLayer(l, sampleRate, gate, 1.0, MixSeed(seed, i + 1), 1.0f, samples, 0, false);
    }
    Finish(samples, recipe.gain);
    return std::make_shared<AudioClip>(recipe.name, sampleRate, std::move(samples));
}

ClipRef Render(const MusicRecipe& recipe, int sampleRate) {
    assert(sampleRate > 0);
    if (auto errors = RecipeValidator::Check(recipe); !errors.empty()) {
        LogErrors("music", errors);
        return nullptr;
    }
    const double framesPerBeat = static_cast<double>(recipe.SecondsPerBeat()) * sampleRate;
    // Exactly one loop long; release tails need no extra room because RenderLayer wraps them.
    const size_t frames =
        std::max<size_t>(1, static_cast<size_t>(std::llround(recipe.LoopBeats() * framesPerBeat)));
    std::vector<float> samples(frames, 0.0f);
    const uint32_t seed = EffectiveSeed(recipe.seed, recipe.name);
    for (size_t t = 0; t < recipe.tracks.size(); ++t) {
        const MusicTrack& track = recipe.tracks[t];
        for (size_t n = 0; n < track.notes.size(); ++n) {
            const MusicNote& note = track.notes[n];
            const int64_t start = std::llround(note.beat * framesPerBeat);
            // The note's length decides when the gate closes, so the envelope's hold is not used
            // here, and a short note can cut off attack or decay.
            const float gate = note.length * recipe.SecondsPerBeat();
            // A note without pitches still counts as one voice, so its layers sound at their own
            // frequencies.
            const size_t voices = std::max<size_t>(1, note.frequencies.size());
            for (size_t v = 0; v < voices; ++v) {
                for (size_t l = 0; l < track.layers.size(); ++l) {
                    const SoundLayer& layer = track.layers[l];
                    // A chord voices its tones once per pitch; an unpitched noise layer sounds once.
                    if (v > 0 && layer.kind != LayerKind::Tone) continue;
                    // Chosen so that the layer's base frequency lands on pitch times ratio: a 660
                    // Hz note with ratio 2 over a 440 Hz layer gives 3, which sounds at 1320 Hz.
                    double transpose = 1.0;
                    if (!note.frequencies.empty() && layer.kind == LayerKind::Tone) {
                        transpose =
                            static_cast<double>(note.frequencies[v]) * layer.ratio / BaseFrequency(layer);
                    }
                    // Track, note, voice and layer all enter the seed, so repeated noise hits
                    // differ from one another yet come out the same in every run.
                    RenderLayer(layer, sampleRate, gate, transpose, MixSeed(seed, t + 1, n + 1, v + 1, l + 1),
                                track.gain * note.velocity, samples, start, true);
                }
            }
        }
    }
    Finish(samples, recipe.gain);
    return std::make_shared<AudioClip>(recipe.name, sampleRate, std::move(samples));
}

}  // namespace Synthesizer
