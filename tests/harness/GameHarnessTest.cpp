#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "platform/ui/CanvasGroup.h"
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

TEST(GameHarness, ReadsAndTapsTheInterfaceAsAPlayerDoes) {
    GameHarness game;
    game.Step(5.5f);
    EXPECT_EQ(game.TextAt("MainCanvas/HUD/Money"), "0");
    EXPECT_TRUE(game.IsVisible("MainCanvas/HUD/Money"));
    EXPECT_FALSE(game.IsVisible("MainCanvas/BtnHideUI")) << "shown only after the cheat";
    EXPECT_FALSE(game.Tap("MainCanvas/BtnHideUI"));
    EXPECT_FALSE(game.Tap("No/Such/Thing"));

    for (int n = 0; n < 21; ++n)
        GameManager::i->CheckCheat();
    ASSERT_TRUE(game.Tap("MainCanvas/BtnHideUI"));
    EXPECT_EQ(GameManager::i->canvasGroup->alpha, 0.0f) << "the tap reached the hide button";
}

}  // namespace
