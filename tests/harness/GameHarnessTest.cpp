#include <gtest/gtest.h>

#include "tests/harness/GameHarness.h"

namespace {

TEST(GameHarness, StepsFixedFramesAndKeepsSavedKeysAcrossARestart) {
    GameHarness game;
    game.Step(1.0f);
    EXPECT_EQ(game.world().time.frameCount, 60);
    EXPECT_NEAR(game.world().time.unscaledTime, 1.0, 1e-3);

    game.game().prefs().SetString("harnessProbe", "kept");
    game.Restart();
    EXPECT_EQ(game.SavedString("harnessProbe"), "kept");
    EXPECT_EQ(game.world().time.frameCount, 0) << "a restart boots a new world";
}

TEST(GameHarness, EachHarnessHasItsOwnSaveFolder) {
    GameHarness a, b;
    EXPECT_NE(a.saveFolder(), b.saveFolder());
    a.game().prefs().SetInt("only", 1);
    EXPECT_EQ(b.SavedInt("only", 7), 7);
}

}  // namespace
