/*
 * Checks what other tests rely on in the harness: fixed frames, saved keys that outlive a restart,
 * separate save folders, and taps and reads through the interface. The last test runs a plain
 * harness beside one whose rankings sleep before they answer, and compares the frame on which
 * FirstOpen is saved in each.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/GameManager.h"
#include "platform/services/EmbeddedLeaderboardBackend.h"
#include "platform/services/LeaderboardClient.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/harness/GameHarness.h"

namespace {

// The in-process rankings as a busy machine runs them: every call waits before it starts.
class SlowRankings : public EmbeddedLeaderboardBackend {
public:
    using EmbeddedLeaderboardBackend::EmbeddedLeaderboardBackend;
    SignedInPlayer SignInAnonymously(const std::string& credential) override {
        Stall();
        return EmbeddedLeaderboardBackend::SignInAnonymously(credential);
    }
    LeaderboardEntry AddScore(const std::string& token, const std::string& board, double score,
                              const std::string& metadataJson) override {
        Stall();
        return EmbeddedLeaderboardBackend::AddScore(token, board, score, metadataJson);
    }

private:
    // Real time, on the thread that runs the call. If frames did not wait for the answer, it would
    // be likely to land on a later one.
    static void Stall() { std::this_thread::sleep_for(std::chrono::milliseconds(40)); }
};

// Frames until the first sign-in and its pushes have landed (FirstOpen is saved then).
int FramesUntilFirstOpen(GameHarness& game) {
    // Gives up after 1200 frames, 20 s of game time, and returns -1. The key is read before each
    // step, so 0 means it was already set.
    for (int frame = 0; frame < 1200; ++frame) {
        if (game.SavedInt("FirstOpen") == 1) return frame;
        game.StepFrames(1);
    }
    return -1;
}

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
    // The fallback 7 differs from the 1 written in the other game, so a shared store would show.
    EXPECT_EQ(b.SavedInt("only", 7), 7);
}

TEST(GameHarness, ReadsAndTapsTheInterfaceAsAPlayerDoes) {
    GameHarness game;
    game.Step(5.5f);
    EXPECT_EQ(game.TextAt("MainCanvas/HUD/Money"), "0");
    EXPECT_TRUE(game.IsVisible("MainCanvas/HUD/Money"));
    EXPECT_FALSE(game.IsVisible("MainCanvas/BtnHideUI")) << "shown only after the cheat";
    // Tap gives up before sending anything, for a hidden element and a missing one alike.
    EXPECT_FALSE(game.Tap("MainCanvas/BtnHideUI"));
    EXPECT_FALSE(game.Tap("No/Such/Thing"));

    for (int n = 0; n < 21; ++n)
        GameManager::i->CheckCheat();
    ASSERT_TRUE(game.Tap("MainCanvas/BtnHideUI"));
    EXPECT_EQ(GameManager::i->canvasGroup->alpha, 0.0f) << "the tap reached the hide button";
}

TEST(GameHarness, RankingAnswersLandOnTheSameFrameHoweverSlowTheirThread) {
    GameHarness quick;
    GameHarness::Options options;
    // Runs inside Start, when dataDir is already set, so the database lands in this harness's own
    // folder.
    options.configure = [](GameHostOptions& host) {
        EmbeddedLeaderboardBackend::Options rankings;
        rankings.database = host.dataDir / "leaderboard.db";
        host.services->leaderboard = std::make_unique<LeaderboardClient>(
            std::make_unique<SlowRankings>(rankings), std::filesystem::path{});
    };
    GameHarness slow(options);
    const int frames = FramesUntilFirstOpen(quick);
    // Without this, two runs that both gave up with -1 would count as equal.
    ASSERT_GE(frames, 0);
    EXPECT_EQ(FramesUntilFirstOpen(slow), frames);
}

}  // namespace
