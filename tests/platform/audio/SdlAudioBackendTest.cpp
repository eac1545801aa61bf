#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/runtime/World.h"

namespace {

// SDL's dummy driver consumes audio on its own thread without a sound card, so the device path runs in CI.
TEST(SdlAudioBackend, OpensPlaysAndClosesOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto backend = SdlAudioBackend::Open();
    ASSERT_NE(backend, nullptr);
    EXPECT_GT(backend->sampleRate(), 0);
    {
        World world;
        AudioSystem& audio = world.AddSystem<AudioSystem>(std::move(backend));
        EXPECT_EQ(audio.nullBackend(), nullptr);
        AudioSource* s = world.CreateGameObject("s")->AddComponent<AudioSource>();
        s->clip = std::make_shared<AudioClip>("tone", 48000, std::vector<float>(4800, 0.1f));
        s->loop = true;
        s->Play();
        for (int i = 0; i < 5; ++i)
            world.Step(1.0f / 60.0f);
        EXPECT_TRUE(s->isPlaying());
    }
    // A second open after the first closed works too.
    EXPECT_NE(SdlAudioBackend::Open(), nullptr);
}

}  // namespace
