/*
 * Plays short generated clips through sources in a world and checks the result twice: in the list
 * of voices the null backend was asked to play, and in the samples it captured. Play calls are
 * handed over when the world steps, so a test sets up sources, steps, and then reads. Each clip's
 * samples grow with their position, so a captured value tells which clip frame was read and at
 * what gain. Both records pile up across steps; tests clear them where they need index 0 to mean a
 * known moment.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace {

constexpr int kRate = 48000;
// A 0.1 s clip therefore lasts six steps.
constexpr float kFrame = 1.0f / 60.0f;  // 800 mixed frames at 48 kHz
constexpr int kClipFrames = 4800;       // 0.1 s

// Every sample tells its place: 0.25 at the start rising to 0.75 at the end.
ClipRef Ramp(const std::string& name = "ramp", int frames = kClipFrames) {
    // The last sample stays just under 0.75, because i never reaches frames.
    std::vector<float> s(frames);
    for (int i = 0; i < frames; ++i)
        s[i] = 0.25f + 0.5f * static_cast<float>(i) / frames;
    return std::make_shared<AudioClip>(name, kRate, std::move(s));
}

// Owns a world whose audio system mixes into memory. The world is declared before the system
// reference because the constructor builds the second from the first. The backend belongs to the
// system, so the plain pointer is good only while the world lives.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() : audio(world.AddSystem<AudioSystem>(std::make_unique<NullAudioBackend>(kRate))) {
        null = audio.nullBackend();
        // Must come before the first step, or there are no samples to read back.
        null->SetCapture(true);
    }
    // Each call makes a new game object, so sources can be moved, disabled or destroyed
    // independently.
    AudioSource* Source(const std::string& name, ClipRef clip = Ramp()) {
        AudioSource* s = world.CreateGameObject(name)->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
    // Left channel of mixed frame i.
    float Left(size_t i) const { return null->Captured().at(2 * i); }
    // Captured samples are interleaved, left then right. Reading past what has been mixed throws
    // from at() instead of returning rubbish.
    float Right(size_t i) const { return null->Captured().at(2 * i + 1); }

    World world;
    AudioSystem& audio;
    NullAudioBackend* null;
};

TEST_F(AudioTest, VolumeOneShotScaleMuteAndMasterMultiply) {
    struct Case {
        float volume, scale, master;
        bool mute;
        float expected;
    };
    // The expected gain is the product of the clamped factors: 0.5 * 1.0 * 0.8 = 0.4 in the second
    // row, and 3.0 counts as 1.0 in the last.
    const Case cases[] = {{1.0f, 1.0f, 1.0f, false, 1.0f},
                          {0.5f, 1.0f, 0.8f, false, 0.4f},
                          {0.5f, 0.5f, 1.0f, false, 0.25f},
                          {1.0f, 1.0f, 0.5f, true, 0.0f},
                          {3.0f, 1.0f, 1.0f, false, 1.0f}};  // volumes clamp to 0..1
    for (const Case& c : cases) {
        null->ClearPlayed();
        null->ClearCaptured();
        audio.SetMasterVolume(c.master);
        AudioSource* s = Source("sfx");
        s->volume = c.volume;
        s->mute = c.mute;
        s->PlayOneShot(s->clip, c.scale);
        world.Step(kFrame);
        // The muted case counts as well: its voice is started at volume zero, not dropped.
        ASSERT_EQ(null->Played().size(), 1u);
        EXPECT_NEAR(null->Played()[0].volume, c.expected, 1e-6f)
            << c.volume << " " << c.scale << " " << c.master;
        EXPECT_TRUE(null->Played()[0].oneShot);
        EXPECT_NEAR(Left(10), s->clip->samples()[10] * c.expected, 1e-6f);
        EXPECT_NEAR(Right(10), s->clip->samples()[10] * c.expected, 1e-6f);
        world.Destroy(s->gameObject());
        // Lets the destroyed source and its voice go before the next case is measured.
        world.Step(kFrame);
    }
}

TEST_F(AudioTest, VolumeSetRightAfterPlayCountsFromTheFirstSample) {
    // The game starts a one-shot and then sets the source volume in the same frame; muted effects stay
    // silent.
    AudioSource* s = Source("Audio");
    s->PlayOneShot(s->clip);
    s->volume = 0.0f;
    world.Step(kFrame);
    ASSERT_EQ(null->Played().size(), 1u);
    EXPECT_EQ(null->Played()[0].volume, 0.0f);
    EXPECT_EQ(null->Played()[0].sourceVolume, 0.0f);
    // Even the first sample is silent, so the voice starts at the new volume and does not glide
    // down from the old one.
    EXPECT_EQ(Left(0), 0.0f);
}

TEST_F(AudioTest, OneShotEndsWithItsClipAndALoopWrapsToItsStart) {
    AudioSource* once = Source("once");
    once->volume = 0.3f;  // the two together stay under the master limiter, which would shape the sum
    AudioSource* looped = Source("looped", Ramp("loop"));
    looped->loop = true;
    looped->volume = 0.5f;
    once->Play();
    EXPECT_TRUE(once->isPlaying()) << "playing from the call on";
    world.Step(kFrame);
    EXPECT_TRUE(once->isPlaying());
    // Makes captured index 0 the first frame of the loop, which the index arithmetic below depends
    // on.
    null->ClearCaptured();
    looped->Play();
    // 12 steps of 800 are 9600 mixed frames, two passes of 4800. The other clip had 800 frames
    // behind it and ends after 4000 more, so the second pass is heard alone.
    world.StepSeconds(0.2f, kFrame);  // 12 frames: past two lengths of the clip
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    // Only the loop sounds now: frame k and frame k + one clip length carry the same sample.
    for (size_t k : {0u, 1u, 2000u, 4799u}) {
        EXPECT_NEAR(Left(k + kClipFrames), 0.5f * looped->clip->samples()[k], 1e-6f) << k;
    }
    EXPECT_NEAR(looped->time(), 0.0f, 1e-6f) << "two whole lengths played: back at the start";
    EXPECT_EQ(null->Played().size(), 2u);
    EXPECT_TRUE(null->Played()[1].loop);

    looped->Stop();
    EXPECT_FALSE(looped->isPlaying());
    null->ClearCaptured();
    world.Step(kFrame);
    EXPECT_EQ(Left(100), 0.0f);
}

TEST_F(AudioTest, PlayRestartsTheClipButOneShotsLayer) {
    AudioSource* s = Source("s");
    s->Play();
    s->PlayOneShot(s->clip);
    s->PlayOneShot(s->clip);
    // Replaces the voice of the first Play, which leaves three voices and not four.
    s->Play();
    world.Step(kFrame);
    EXPECT_EQ(null->Played().size(), 3u) << "one clip voice and two one-shots";
    // All three start on the same frame, where the ramp is 0.25, so the sum is 0.75; a surviving
    // fourth voice would add another 0.25.
    EXPECT_NEAR(Left(0), 3.0f * 0.25f, 1e-6f);
}

TEST_F(AudioTest, PitchAndClipRateSetHowFastTheClipIsRead) {
    struct Case {
        float pitch;
        int clipRate;
        size_t framesToEnd;  // mixed frames at 48 kHz until the clip is done
        float step;          // clip frames read per mixed frame
    };
    // The reading step is pitch * clipRate / kRate, and the clip's 4800 frames divided by it give
    // the length. At half the clip rate the step is 0.5, so 9600 mixed frames are needed, just as
    // with pitch 0.5.
    for (const Case& c : {Case{1.0f, kRate, 4800, 1.0f}, Case{2.0f, kRate, 2400, 2.0f},
                          Case{0.5f, kRate, 9600, 0.5f}, Case{1.0f, kRate / 2, 9600, 0.5f}}) {
        null->ClearCaptured();
        std::vector<float> ramp(kClipFrames);
        // Starts at zero, unlike Ramp, so each sample is directly proportional to the clip frame
        // it came from.
        for (int i = 0; i < kClipFrames; ++i)
            ramp[i] = static_cast<float>(i) / kClipFrames;
        AudioSource* s = Source("p", std::make_shared<AudioClip>("p", c.clipRate, ramp));
        s->pitch = c.pitch;
        s->volume = 0.5f;  // under the master limiter's ceiling
        s->Play();
        // 0.25 s is 12000 mixed frames, enough for the slowest case to finish and leave silence
        // behind it.
        world.StepSeconds(0.25f, kFrame);
        EXPECT_FALSE(s->isPlaying()) << c.pitch;
        // With a step of 2, mixed frame 100 reads clip frame 200: 0.5 * 200 / 4800 is about
        // 0.0208.
        EXPECT_NEAR(Left(100), 0.5f * c.step * 100.0f / kClipFrames, 1e-5f) << c.pitch << " " << c.clipRate;
        // These two checks bracket the end: still sounding two frames before it, exactly zero one
        // frame after.
        EXPECT_GT(Left(c.framesToEnd - 2), 0.0f) << c.pitch << " " << c.clipRate;
        EXPECT_EQ(Left(c.framesToEnd + 1), 0.0f) << c.pitch << " " << c.clipRate;
        world.Destroy(s->gameObject());
        world.Step(kFrame);
    }
}

TEST_F(AudioTest, PositionedSoundIsFullInsideMinimumDistanceThenFalls) {
    GameObject* ears = world.CreateGameObject("Main Camera");
    ears->AddComponent<AudioListener>();
    struct Case {
        float distance, minDistance, maxDistance, blend, expected;
    };
    // Gain is minDistance / distance, held at 1 inside the minimum, so 4 / 8 gives 0.5. Distance
    // stops counting at the maximum: 40 with a maximum of 10 gives 4 / 10 = 0.4. The blend mixes
    // that with full volume: 0.5 * 1 + 0.5 * 0.25 = 0.625.
    const Case cases[] = {
        {0.0f, 4.0f, 500.0f, 1.0f, 1.0f},   {2.0f, 4.0f, 500.0f, 1.0f, 1.0f},
        {4.0f, 4.0f, 500.0f, 1.0f, 1.0f},   {8.0f, 4.0f, 500.0f, 1.0f, 0.5f},
        {16.0f, 4.0f, 500.0f, 1.0f, 0.25f}, {40.0f, 4.0f, 10.0f, 1.0f, 0.4f},
        {16.0f, 4.0f, 500.0f, 0.0f, 1.0f},  {16.0f, 4.0f, 500.0f, 0.5f, 0.625f},
    };
    for (const Case& c : cases) {
        null->ClearPlayed();
        AudioSource* s = Source("hit");
        s->spatialBlend = c.blend;
        s->minDistance = c.minDistance;
        s->maxDistance = c.maxDistance;
        s->transform()->SetPosition({0.0f, 0.0f, c.distance});  // straight ahead: no pan
        s->Play();
        world.Step(kFrame);
        ASSERT_EQ(null->Played().size(), 1u);
        EXPECT_NEAR(null->Played()[0].volume, c.expected, 1e-5f) << "distance " << c.distance;
        // Any blend above zero makes the voice a positioned one; at zero the distance has no
        // effect.
        EXPECT_EQ(null->Played()[0].positioned, c.blend > 0.0f);
        world.Destroy(s->gameObject());
        world.Step(kFrame);
    }
    EXPECT_FLOAT_EQ(AudioSystem::DistanceGain(8.0f, 4.0f, 500.0f), 0.5f);
}

TEST_F(AudioTest, PositionedSoundPansTowardsItsSideAndFollowsTheListener) {
    GameObject* ears = world.CreateGameObject("ears");
    ears->AddComponent<AudioListener>();
    AudioSource* s = Source("right", Ramp());
    s->loop = true;
    s->spatialBlend = 1.0f;
    // At 2 units the source is inside this radius, so distance takes nothing off and only the pan
    // is seen.
    s->minDistance = 4.0f;
    s->transform()->SetPosition({2.0f, 0.0f, 0.0f});
    s->Play();
    world.Step(kFrame);
    EXPECT_EQ(Left(400), 0.0f);
    EXPECT_GT(Right(400), 0.0f);
    // Turned around, the listener hears it on the left; moved away, more quietly.
    ears->transform()->SetRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
    // The source at x = 2 is now 8 units away, so its gain is 4 / 8 = 0.5. Facing the other way
    // puts all of it in the left channel.
    ears->transform()->SetPosition({-6.0f, 0.0f, 0.0f});
    world.Step(kFrame);
    null->ClearCaptured();
    world.Step(kFrame);
    const VoiceInfo v = audio.mixer().Voices().at(0);
    EXPECT_NEAR(v.params.left, 0.5f, 1e-5f);
    EXPECT_NEAR(v.params.right, 0.0f, 1e-5f);
}

TEST_F(AudioTest, MasterVolumeChangesWhatIsPlaying) {
    AudioSource* music = Source("Music");
    music->loop = true;
    music->Play();
    world.Step(kFrame);
    audio.SetMasterVolume(0.25f);
    world.Step(kFrame);  // the change glides over this frame
    // Cleared after the gliding step, so that the first captured sample is already at the settled
    // gain.
    null->ClearCaptured();
    world.Step(kFrame);
    ASSERT_EQ(audio.mixer().Voices().size(), 1u);
    EXPECT_NEAR(audio.mixer().Voices()[0].params.left, 0.25f, 1e-6f);
    // Frame 1600..2400 of the clip were mixed this frame.
    EXPECT_NEAR(Left(0), 0.25f * music->clip->samples()[1600], 1e-6f);
    // Out-of-range values are clamped when set, so the getter shows it without a step.
    audio.SetMasterVolume(-3.0f);
    EXPECT_EQ(audio.masterVolume(), 0.0f);
    audio.SetMasterVolume(7.0f);
    EXPECT_EQ(audio.masterVolume(), 1.0f);
}

TEST_F(AudioTest, PauseHoldsEverySourceButThoseThatIgnoreIt) {
    // One second clips: the test runs for less than that, so neither position wraps and the times
    // can be compared directly.
    AudioSource* sfx = Source("sfx", Ramp("sfx", kRate));
    sfx->loop = true;
    AudioSource* music = Source("Music", Ramp("music", kRate));
    music->loop = true;
    music->ignoreListenerPause = true;
    sfx->Play();
    music->Play();
    world.Step(kFrame);
    audio.SetPaused(true);
    const float sfxAt = sfx->time();
    world.StepSeconds(0.1f, kFrame);
    EXPECT_FLOAT_EQ(sfx->time(), sfxAt);
    // Music ran for about 0.1 s more; the margin of 0.05 leaves room for rounding.
    EXPECT_GT(music->time(), sfxAt + 0.05f);

    AudioSource* late = Source("late");
    late->Play();
    world.Step(kFrame);
    EXPECT_EQ(null->Played().size(), 2u) << "a play while paused waits for the pause to end";
    audio.SetPaused(false);
    world.Step(kFrame);
    EXPECT_EQ(null->Played().size(), 3u);
    EXPECT_GT(sfx->time(), sfxAt);
}

TEST_F(AudioTest, DisabledSourceStopsAndRefusesToPlay) {
    // Has to be alive before the refused Play, whose message is checked below.
    Log::Capture log;
    AudioSource* s = Source("s");
    s->loop = true;
    s->Play();
    world.Step(kFrame);
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    // No step in between: disabling removes the voice at once.
    EXPECT_TRUE(audio.mixer().Voices().empty());
    s->Play();
    EXPECT_TRUE(log.Contains("[audio] Play on the disabled audio source of \"s\" is ignored"));
    s->SetEnabled(true);
    s->Play();
    world.Step(kFrame);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
    GameObject* go = world.CreateGameObject("ambience");
    // Switched off before the component is added, so that the clip and playOnAwake are in place
    // when the source is first enabled.
    go->SetActive(false);
    AudioSource* s = go->AddComponent<AudioSource>();
    s->clip = Ramp();
    s->playOnAwake = true;
    go->SetActive(true);
    world.Step(kFrame);
    // Off and on again without a step between them still counts as a fresh enable and gives the
    // second play.
    go->SetActive(false);
    go->SetActive(true);
    world.Step(kFrame);
    EXPECT_EQ(null->Played().size(), 2u);
}

TEST_F(AudioTest, HeadlessFramesMixExactlyTheirShareOfSamples) {
    for (int i = 0; i < 60; ++i)
        world.Step(kFrame);
    // 60 steps of 800 frames, two samples each, make 96000. The count must be exact although 1/60
    // is rounded as a float, so no frame may be lost or added between steps.
    EXPECT_EQ(null->Captured().size(), 2u * kRate);
}

// Uses a bare world in place of the fixture: adding the source alone must bring in an audio system
// with a null backend.
TEST(AudioSystemOf, AddsANullSystemToAWorldWithout) {
    World world;
    AudioSource* s = world.CreateGameObject("s")->AddComponent<AudioSource>();
    ASSERT_NE(world.GetSystem<AudioSystem>(), nullptr);
    EXPECT_NE(world.GetSystem<AudioSystem>()->nullBackend(), nullptr);
    s->clip = Ramp();
    s->Play();
    world.Step(kFrame);
    EXPECT_EQ(world.GetSystem<AudioSystem>()->nullBackend()->Played().at(0).clip, "ramp");
}

}  // namespace
