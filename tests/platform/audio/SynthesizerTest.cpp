/*
 * Checks the synthesizer by measuring what it renders: length, peak, zero crossings, energy after
 * a filter, and the wrap at the end of a music loop. Recipes are built directly as structs,
 * without JSON, and rendering returns a clip, or null with a logged field error when a value is
 * out of range. Several tests rest on rendering being repeatable, since they compare whole sample
 * vectors. The note names that feed the music test and the library that renders added recipes are
 * covered as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/NoteName.h"
#include "platform/audio/Synthesizer.h"
#include "platform/runtime/Log.h"

namespace {

// A valid two-layer recipe, a falling square tone under delayed pink noise. Tests alter one field
// of a fresh copy, so each change stands alone.
SoundRecipe Punch() {
    SoundRecipe r;
    r.name = "Punch";
    SoundLayer body;
    body.wave = Waveform::Square;
    body.sweep = PitchSweep{180.0f, 50.0f, SweepCurve::Exponential, 0.0f};
    // The values are attack, decay, sustain level, hold and release; this order matters in the
    // brace lists below too. Times are in seconds, and sustain is a level from 0 to 1.
    body.envelope = {0.002f, 0.08f, 0.0f, 0.0f, 0.05f};
    SoundLayer hiss;
    hiss.kind = LayerKind::Noise;
    hiss.noise = NoiseColor::Pink;
    hiss.lowPass = LowPass{3000.0f, 400.0f};
    hiss.gain = 0.5f;
    hiss.delay = 0.01f;
    r.layers = {body, hiss};
    return r;
}

// Equal recipes must give equal samples even with noise in them, because the noise comes from the
// recipe's seed and not from a shared random source.
TEST(Synthesizer, SameRecipeGivesTheSameSamplesAndTheSeedChangesTheNoise) {
    ClipRef a = Synthesizer::Render(Punch());
    ClipRef b = Synthesizer::Render(Punch());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->samples(), b->samples());
    // The longest layer: the hiss, delayed 0.01 s, with the default envelope (0.305 s).
    EXPECT_NEAR(a->length(), 0.315f, 1e-3f);
    float peak = 0.0f;
    for (float s : a->samples())
        peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.1f) << "the recipe is audible";
    EXPECT_LE(peak, 1.0f);

    SoundRecipe reseeded = Punch();
    reseeded.seed = 99;
    // Only the seed differs, so any change in the samples comes from the noise layer.
    EXPECT_NE(Synthesizer::Render(reseeded)->samples(), a->samples());
}

// Samples the envelope at points on its slopes and corners.
TEST(Synthesizer, EnvelopeRisesDecaysHoldsAndReleases) {
    const Envelope e{0.1f, 0.1f, 0.5f, 0.2f, 0.1f};
    // The gate is attack + decay + hold: 0.1 + 0.1 + 0.2. The release then runs from 0.4 to 0.5,
    // so at 0.45 half of the sustain level 0.5 is left, 0.25.
    const float gate = 0.4f;
    struct Case {
        float t, level;
    };
    for (Case c : {Case{0.0f, 0.0f},
                   {0.05f, 0.5f},
                   {0.1f, 1.0f},
                   {0.15f, 0.75f},
                   {0.3f, 0.5f},
                   {0.45f, 0.25f},
                   {0.5f, 0.0f},
                   {0.7f, 0.0f}}) {
        EXPECT_NEAR(Synthesizer::EnvelopeLevel(e, c.t, gate), c.level, 1e-4f) << "t=" << c.t;
    }
    // A gate that closes during the attack releases from the level reached.
    EXPECT_NEAR(Synthesizer::EnvelopeLevel(e, 0.075f, 0.05f), 0.375f, 1e-4f);
}

// Measures pitch by counting sign changes, which needs no spectrum: 1000 Hz for 0.5 s is 500
// cycles and so 1000 crossings.
TEST(Synthesizer, ToneHasItsFrequency) {
    SoundRecipe r;
    r.name = "beep";
    SoundLayer l;
    l.frequency = 1000.0f;
    // No attack, decay or release: full level for the whole half second, so the count isn't
    // disturbed by silence.
    l.envelope = {0.0f, 0.0f, 1.0f, 0.5f, 0.0f};
    r.layers = {l};
    ClipRef clip = Synthesizer::Render(r, 48000);
    ASSERT_TRUE(clip);
    int crossings = 0;
    const auto& s = clip->samples();
    for (size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++crossings;
    EXPECT_NEAR(crossings, 1000, 4) << "two crossings per cycle over half a second";
}

// Compares a filtered tone with the same tone unfiltered. The gain and envelope are equal in both
// and cancel out in the ratio.
TEST(Synthesizer, FiltersPassTheirSideOfTheCutoff) {
    struct Case {
        float frequency;
        std::optional<float> lowPass, highPass;
        // Bounds on the ratio: near 0 for a tone on the blocked side, near 1 on the passed side.
        // The upper 1.01 leaves room for rounding but not for a boost.
        float minShare, maxShare;  // of the unfiltered tone's RMS
    };
    const Case cases[] = {
        {100.0f, std::nullopt, 2000.0f, 0.0f, 0.1f}, {8000.0f, std::nullopt, 2000.0f, 0.85f, 1.01f},
        {8000.0f, 500.0f, std::nullopt, 0.0f, 0.1f}, {100.0f, 2000.0f, std::nullopt, 0.95f, 1.01f},
        {1000.0f, 4000.0f, 250.0f, 0.8f, 1.01f},
    };
    auto rms = [](const SoundLayer& layer) {
        SoundRecipe r{.name = "tone", .layers = {layer}};
        ClipRef clip = Synthesizer::Render(r, 48000);
        double energy = 0.0;
        for (size_t i = clip->samples().size() / 2; i < clip->samples().size(); ++i)  // past the settling
            energy += static_cast<double>(clip->samples()[i]) * clip->samples()[i];
        return std::sqrt(energy / (clip->samples().size() / 2));
    };
    for (const Case& c : cases) {
        SoundLayer plain;
        plain.frequency = c.frequency;
        plain.envelope = {0.0f, 0.0f, 1.0f, 0.2f, 0.0f};
        plain.gain = 0.5f;
        SoundLayer filtered = plain;
        if (c.lowPass) filtered.lowPass = LowPass{*c.lowPass, std::nullopt};
        if (c.highPass) filtered.highPass = HighPass{*c.highPass};
        const double share = rms(filtered) / rms(plain);
        EXPECT_GE(share, c.minShare) << c.frequency;
        EXPECT_LE(share, c.maxShare) << c.frequency;
    }
}

// Renders a loop whose last notes run over its end, and checks that its length comes from the grid
// and not from the notes.
TEST(Synthesizer, MusicLoopHasTheGridLengthAndRepeatsExactly) {
    MusicRecipe m;
    m.name = "Loop";
    m.tempo = 120.0f;
    m.beatsPerBar = 4;
    m.bars = 2;
    MusicTrack bass;
    SoundLayer tri;
    tri.wave = Waveform::Triangle;
    tri.envelope = {0.01f, 0.1f, 0.6f, 0.0f, 0.3f};
    bass.layers = {tri};
    // The second entry starts at beat 7.5 and lasts one beat, so it crosses the loop's end at beat
    // 8. The names are known to be valid, which allows dereferencing the result directly.
    bass.notes = {{0.0f, 1.0f, {*NoteName::Frequency("C2")}, 1.0f},
                  {7.5f, 1.0f, {*NoteName::Frequency("G2"), *NoteName::Frequency("B2")}, 0.8f}};
    MusicTrack drum;
    SoundLayer hit;
    hit.kind = LayerKind::Noise;
    hit.envelope = {0.0f, 0.05f, 0.0f, 0.0f, 0.0f};
    drum.layers = {hit};
    // Noise needs no pitch, so the list of frequencies stays empty.
    drum.notes = {{2.0f, 0.25f, {}, 1.0f}};
    m.tracks = {bass, drum};
    ClipRef a = Synthesizer::Render(m, 24000);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->frames(), 4 * 24000) << "8 beats at 120 bpm";
    EXPECT_EQ(a->samples(), Synthesizer::Render(m, 24000)->samples());
    // The chord on the last half beat rings past the end and wraps to the start.
    MusicRecipe dry = m;
    // Removes only the chord. Sample 100 is about 4 ms into the loop, where the chord can be heard
    // only through the wrap.
    dry.tracks[0].notes.pop_back();
    EXPECT_NE(a->samples()[100], Synthesizer::Render(dry, 24000)->samples()[100]);
}

TEST(NoteName, NamesGiveEqualTemperedFrequencies) {
    EXPECT_NEAR(*NoteName::Frequency("A4"), 440.0f, 1e-3f);
    EXPECT_NEAR(*NoteName::Frequency("C4"), 261.626f, 1e-2f);
    EXPECT_NEAR(*NoteName::Frequency("F#2"), 92.499f, 1e-2f);
    EXPECT_NEAR(*NoteName::Frequency("Bb3"), 233.082f, 1e-2f);
    // Each is refused without a fallback: H is no note letter here, a missing octave is not filled
    // in, and 10 is beyond the single octave digit.
    for (const char* bad : {"", "H4", "C", "C#", "C10", "Cx4"})
        EXPECT_FALSE(NoteName::Frequency(bad)) << bad;
}

// A sustain level above 1 is refused when rendering, so recipes built in code are checked too and
// not just those read from JSON.
TEST(Synthesizer, BadRecipeGivesNoClipAndNamesTheField) {
    Log::Capture log;
    SoundRecipe r = Punch();
    r.layers[0].envelope.sustain = 2.0f;
    EXPECT_EQ(Synthesizer::Render(r), nullptr);
    EXPECT_TRUE(log.Contains("[audio] sound Punch: field \"layers[0].envelope.sustain\"", LogLevel::Error));
}

// The second recipe of the same name is refused and logged, and the library's own sample rate
// decides the clip's rate.
TEST(ClipLibrary, KeepsTheFirstOfTwoNamesAndFindsByName) {
    Log::Capture log;
    ClipLibrary lib(24000);
    EXPECT_TRUE(lib.Add(Punch()));
    EXPECT_FALSE(lib.Add(Punch()));
    EXPECT_TRUE(log.Contains("\"Punch\" is defined twice"));
    ASSERT_TRUE(lib.Find("Punch"));
    EXPECT_EQ(lib.Find("Punch")->sampleRate(), 24000);
    EXPECT_EQ(lib.Find("Kick"), nullptr);
}

}  // namespace
