/*
 * Exercises what happens to voices once they are summed: the master limiter, protection from
 * broken samples, stereo clips and group volumes. Clips are generated with known levels, started
 * through sources and mixed by stepping the world, so the expected output can be worked out from
 * the number of voices and their gains. Captured samples are interleaved, so index 2 * i is the
 * left channel of mixed frame i. The system and its gains persist within a test, hence the extra
 * steps that let the limiter or a volume change settle before the next reading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/MasterLimiter.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/runtime/World.h"

namespace {

constexpr int kRate = 48000;
constexpr float kFrame = 1.0f / 60.0f;

// A decaying 80 Hz thump that starts at full scale, like a loud hit.
ClipRef Thump(float level = 1.0f, int frames = kRate / 5) {
    std::vector<float> s(frames);
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The cosine is 1 at t = 0, so the first sample equals level and is the loudest. By the
        // end of the default 0.2 s the envelope has fallen to exp(-2.4), about 0.09.
        s[i] = level * std::exp(-t * 12.0f) * std::cos(2.0f * 3.14159265f * 80.0f * t);
    }
    return std::make_shared<AudioClip>("thump", kRate, std::move(s));
}

// Largest magnitude in [from, to), with to cut back to the end of the data. A NaN loses the
// comparison inside std::max and is passed over, so finiteness has to be tested sample by sample.
float Peak(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    float peak = 0.0f;
    for (size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

class MixBusTest : public ::testing::Test {
protected:
    // The world must be declared first, since the audio reference is initialised from it.
    MixBusTest() : audio(world.AddSystem<AudioSystem>(std::make_unique<NullAudioBackend>(kRate))) {
        null = audio.nullBackend();
        null->SetCapture(true);
    }
    AudioSource* Source(const std::string& name, ClipRef clip, std::string group = {}) {
        AudioSource* s = world.CreateGameObject(name)->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->outputGroup = std::move(group);
        return s;
    }

    World world;
    AudioSystem& audio;
    NullAudioBackend* null;
};

TEST_F(MixBusTest, LimiterHoldsBurstsUnderTheCeilingAndLeavesQuietMixesAlone) {
    struct Case {
        int voices;
        float level;
        bool limited;  // the sum goes past the ceiling
    };
    // All voices start on the same frame, so their peaks add: 3 * 0.25 = 0.75 stays below the
    // ceiling, while 20 * 1.0 is far above. A single voice at 1.0 is limited too, so the ceiling
    // lies below full scale.
    const Case cases[] = {{1, 0.5f, false}, {1, 1.0f, true}, {3, 0.25f, false}, {20, 1.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.voices);
        null->ClearCaptured();
        AudioSource* s = Source("hits", Thump(c.level));
        for (int k = 0; k < c.voices; ++k)
            s->PlayOneShot(s->clip);
        world.Step(kFrame);
        const float peak = Peak(null->Captured());
        EXPECT_LE(peak, MasterLimiter::kCeiling + 1e-6f);
        if (c.limited) {
            EXPECT_GT(peak, 0.8f) << "held at the ceiling, not squashed to a whisper";
        } else {
            EXPECT_NEAR(peak, c.voices * c.level, 1e-4f) << "below the ceiling nothing changes";
        }
        world.Destroy(s->gameObject());
        world.StepSeconds(2.0f, kFrame);  // the limiter lets go
        // Exact equality: the gain returns fully to 1, so one burst cannot quieten the next case.
        EXPECT_EQ(audio.mixer().limiterGain(), 1.0f);
    }
}

TEST_F(MixBusTest, ABrokenSampleSilencesItselfNotTheDevice) {
    // Everything but the two broken samples is a constant 0.2, so any later value that differs
    // would show a disturbed gain.
    std::vector<float> bad(4800, 0.2f);
    bad[100] = std::numeric_limits<float>::quiet_NaN();
    bad[200] = std::numeric_limits<float>::infinity();
    AudioSource* s = Source("bad", std::make_shared<AudioClip>("bad", kRate, bad));
    s->Play();
    world.Step(kFrame);
    for (float v : null->Captured())
        ASSERT_TRUE(std::isfinite(v));
    // Frame 300 comes after both broken samples and within the same 800 frame step, so the
    // recovery has to happen inside one buffer.
    EXPECT_NEAR(null->Captured()[2 * 300], 0.2f, 1e-6f) << "the gain is not thrown off by it";
}

TEST_F(MixBusTest, StereoClipKeepsItsSidesAndLoopsByFrames) {
    // Left rises, right stays at -0.1: 2400 frames = 0.05 s.
    std::vector<float> frames;
    for (int i = 0; i < 2400; ++i) {
        frames.push_back(0.1f + 0.5f * static_cast<float>(i) / 2400.0f);
        frames.push_back(-0.1f);
    }
    // The last argument is the channel count: 4800 values become 2400 frames. The vector is read
    // again below for the expected values, so it is not moved into the clip.
    auto clip = std::make_shared<AudioClip>("wide", kRate, frames, 2);
    EXPECT_EQ(clip->frames(), 2400);
    EXPECT_FLOAT_EQ(clip->length(), 0.05f);
    AudioSource* s = Source("wide", clip);
    s->loop = true;
    s->volume = 0.5f;
    s->Play();
    // 0.1 s is 4800 mixed frames, two passes of the clip.
    world.StepSeconds(0.1f, kFrame);
    const std::vector<float>& out = null->Captured();
    // Index 4798 is frame 2398 of the second pass. Wrapping by samples instead of frames would
    // repeat at the wrong place.
    for (size_t i : {0u, 1000u, 2400u + 2398u}) {
        const size_t k = i % 2400;
        EXPECT_NEAR(out.at(2 * i), 0.5f * frames[2 * k], 1e-5f) << i;
        EXPECT_NEAR(out.at(2 * i + 1), -0.05f, 1e-5f) << i;
    }
    EXPECT_TRUE(s->isPlaying()) << "looped past its end";
}

TEST_F(MixBusTest, GroupVolumeScalesOnlyItsOwnSources) {
    std::vector<float> flat(kRate, 0.2f);
    AudioSource* music = Source("Music", std::make_shared<AudioClip>("m", kRate, flat), "Music");
    AudioSource* sfx = Source("Sfx", std::make_shared<AudioClip>("s", kRate, flat), "SFX");
    music->loop = sfx->loop = true;
    music->Play();
    sfx->Play();
    // Set after Play but before the step, and still in force when the voices start.
    audio.SetGroupVolume("Music", 0.25f);
    world.Step(kFrame);
    ASSERT_EQ(null->Played().size(), 2u);
    // Voices are recorded in the order they were played, so music is entry 0.
    EXPECT_NEAR(null->Played()[0].volume, 0.25f, 1e-6f);
    EXPECT_NEAR(null->Played()[1].volume, 1.0f, 1e-6f);
    // Music gives 0.2 * 0.25 = 0.05 and the effect a full 0.2, 0.25 together.
    EXPECT_NEAR(null->Captured()[2 * 400], 0.2f * 1.25f, 1e-5f);

    audio.SetGroupVolume("Music", 1.0f);
    world.Step(kFrame);  // glides back over this buffer
    // Drops the gliding buffer, so index 0 is 0.2 + 0.2 = 0.4 at the restored gain.
    null->ClearCaptured();
    world.Step(kFrame);
    EXPECT_NEAR(null->Captured()[0], 0.4f, 1e-5f);

    for (float wild : {-2.0f, 9.0f, std::numeric_limits<float>::quiet_NaN()}) {
        audio.SetGroupVolume("Music", wild);
        // A stored NaN would fail both comparisons, so this pair also proves that a number was
        // kept.
        EXPECT_GE(audio.groupVolume("Music"), 0.0f);
        EXPECT_LE(audio.groupVolume("Music"), 1.0f);
    }
    // A group whose volume was never set counts as full volume.
    EXPECT_EQ(audio.groupVolume("Nobody"), 1.0f);
}

}  // namespace
