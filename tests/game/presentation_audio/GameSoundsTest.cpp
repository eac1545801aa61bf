/*
 * Loads the sound recipes into a bare World, measures every clip, then loads them again to check
 * that the library stays as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/sounds/GameSounds.h"
#include "platform/audio/AudioSystem.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace {

// Authored recipes: each one renders, is heard, and stays below full scale (the synthesiser clamps there,
// which would distort it).
TEST(GameSounds, EveryRecipeRendersAudibleWithoutClipping) {
    World world;
    Log::Capture log;
    GameSounds::LoadClips(world);
    EXPECT_FALSE(log.Contains("[audio]", LogLevel::Warning));
    ClipLibrary& clips = AudioSystem::Of(world).clips();
    ASSERT_GT(clips.size(), 30u);
    for (const std::string& name : clips.Names()) {
        ClipRef clip = clips.Find(name);
        float peak = 0.0f;
        double energy = 0.0;
        for (float s : clip->samples()) {
            peak = std::max(peak, std::fabs(s));
            energy += static_cast<double>(s) * s;
        }
        // An empty clip divides by 1 instead of 0 and then fails the loudness floor below.
        double rms = std::sqrt(energy / std::max(1, clip->frames()));
        EXPECT_LT(peak, 0.99f) << name;
        EXPECT_GT(rms, 0.03) << name;
    }

    // An equal count alone would not show a clip being defined again under its old name, so the
    // log is checked as well.
    size_t before = clips.size();
    GameSounds::LoadClips(world);
    EXPECT_EQ(clips.size(), before);
    EXPECT_FALSE(log.Contains("defined twice")) << "a scene built again reuses the rendered clips";
}

}  // namespace
