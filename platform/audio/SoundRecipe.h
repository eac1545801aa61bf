#pragma once
// A sound effect as data: layers of tone or noise, each shaped by an envelope, summed and scaled.
// The synthesiser turns it into samples; the same recipe always gives the same samples, noise included.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class LayerKind { Tone, Noise };
enum class Waveform { Sine, Square, Saw, Triangle };
// Pink is an approximation (-3 dB per octave from a few filtered white sources), good enough for whooshes.
enum class NoiseColor { White, Pink };
enum class SweepCurve { Linear, Exponential };

// Linear segments in seconds. A layer's gate (the time the key is held) is attack + decay + hold; the release
// starts when the gate closes, from whatever level the envelope reached.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.5f;  // level, 0..1
    float hold = 0.1f;     // seconds at the sustain level; inside a music track the note length replaces it
    float release = 0.1f;
    bool operator==(const Envelope&) const = default;
};

struct PitchSweep {
    float from = 440.0f;  // Hz
    float to = 440.0f;    // Hz
    SweepCurve curve = SweepCurve::Linear;
    float time = 0.0f;  // seconds from the layer's start to reach `to`; 0 means the layer's whole length
    bool operator==(const PitchSweep&) const = default;
};

// One-pole low-pass; the cutoff glides exponentially to cutoffEnd over the layer when that is set.
struct LowPass {
    float cutoff = 20000.0f;         // Hz
    std::optional<float> cutoffEnd;  // Hz
    bool operator==(const LowPass&) const = default;
};

// One-pole high-pass: takes the body out of a noise burst to leave a crack or a hiss.
struct HighPass {
    float cutoff = 1000.0f;  // Hz
    bool operator==(const HighPass&) const = default;
};

struct SoundLayer {
    LayerKind kind = LayerKind::Tone;
    Waveform wave = Waveform::Sine;        // tone only
    NoiseColor noise = NoiseColor::White;  // noise only
    float frequency = 440.0f;              // tone only, Hz; a sweep replaces it
    std::optional<PitchSweep> sweep;       // tone only
    float duty = 0.5f;                     // square only, share of the period spent high
    float ratio = 1.0f;                    // inside a music track: the layer sounds at note × ratio
    Envelope envelope;
    std::optional<LowPass> lowPass;
    std::optional<HighPass> highPass;  // after the low-pass
    float gain = 1.0f;
    float delay = 0.0f;  // seconds of silence before the layer starts
    bool operator==(const SoundLayer&) const = default;
};

struct SoundRecipe {
    std::string name;
    float gain = 1.0f;
    uint32_t seed = 0;  // noise seed; 0 derives one from the name
    std::vector<SoundLayer> layers;
    bool operator==(const SoundRecipe&) const = default;
};
