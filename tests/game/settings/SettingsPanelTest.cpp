/*
 * Drives the settings panel through the running game: tests tap buttons by their scene paths, then
 * check visibility, the pause flag, the time scale, sounds, saved volumes and the quit request.
 * SetUp runs the game forward, builds the panel if the world has none, and empties the sound log.
 * Tests open the panel with the HUD button and reach its children through Path. Because reading
 * the sounds also clears them, the order of taps and Heard calls decides what a check sees.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "content/settings/SettingsBuilder.h"
#include "core/CurrentMiniGame.h"
#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "core/UIController.h"
#include "meta/settings/UiSettings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/services/Application.h"
#include "platform/ui/RectTransform.h"
#include "presentation/audio/AudioPlayer.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "tests/harness/GameHarness.h"

namespace {

constexpr const char* kOpen = "MainCanvas/HUD/BtnSettings";
constexpr const char* kPanel = "MainCanvas/UiSettings";
constexpr const char* kBoard = "MainCanvas/UiSettings/Board";

class SettingsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.Step(5.5f);
        ASSERT_NE(UIController::i, nullptr);
        // The panel is hidden until it is opened, so the search passes true to take in inactive
        // objects; otherwise a second panel could be built beside the first.
        if (!game.world().FindObjectOfType<UiSettings>(true)) BuildPanelIntoGame();
        panel = game.world().FindObjectOfType<UiSettings>(true);
        // A failed ASSERT inside BuildPanelIntoGame returns from that helper alone, so this check
        // is what stops SetUp when no panel came out of it.
        ASSERT_NE(panel, nullptr);
        // Throws away the start-up sounds, so that a test's first Heard holds nothing but what its
        // own taps caused.
        Heard();
    }
    // The quit request is static and outlives the harness; left set, it would break the next test
    // that expects no request.
    void TearDown() override { Application::ResetQuit(); }

    // Until the game scene builds the panel itself, build it the way a scene does: inside one build.
    void BuildPanelIntoGame() {
        GameObject* canvas = game.world().Find("MainCanvas");
        ASSERT_NE(canvas, nullptr);
        game.world().Instantiate(Template{"TestSettings", [canvas](GameObject& root) {
                                              // The root object only supplies the world; the panel
                                              // is parented to the canvas, which is what makes the
                                              // kPanel path resolve.
                                              SettingsBuilder::Build(*root.world(),
                                                                     canvas->GetComponent<RectTransform>());
                                          }});
        game.StepFrames(1);
    }

    // Path("Board/MenuBtn") gives "MainCanvas/UiSettings/Board/MenuBtn".
    std::string Path(const char* inPanel) const { return std::string(kPanel) + "/" + inPanel; }

    // Names of the authored sounds heard since the last call.
    std::vector<std::string> Heard() { return game.SoundsHeard(); }

    GameHarness game;
    // Borrowed from the world inside game, which owns the object.
    UiSettings* panel = nullptr;
};

TEST_F(SettingsPanelTest, OpeningPausesAndClosingEasesTheClockBack) {
    EXPECT_EQ(UIController::i->uiSettings, panel->gameObject()) << "registered with the interface";
    EXPECT_FALSE(game.IsVisible(kPanel));
    ASSERT_TRUE(game.Tap(kOpen));
    EXPECT_TRUE(game.IsVisible(kPanel));
    EXPECT_TRUE(GameManager::isPausing);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Heard(), std::vector<std::string>{"OpenPop"});
    EXPECT_FALSE(game.IsVisible(Path("Board/ContinueBtn"))) << "hub: no arena buttons";
    EXPECT_FALSE(game.IsVisible(Path("Board/MenuBtn")));

    // The harness keeps stepping while the time scale is 0, so a clock that began to recover
    // behind the open panel would show up here.
    game.Step(1.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << "stays stopped while open";

    ASSERT_TRUE(game.Tap(Path("Board/Header/CloseBtn")));
    EXPECT_FALSE(game.IsVisible(kPanel));
    EXPECT_FALSE(GameManager::isPausing);
    EXPECT_EQ(Heard(), std::vector<std::string>{"ClosePop"});
    // The two bounds work together: above 0 shows that the recovery has begun by the end of the
    // tap, below 0.5 that it did not jump straight to 1.
    EXPECT_GT(Time::timeScale(), 0.0f);
    EXPECT_LT(Time::timeScale(), 0.5f) << "resumes gradually, not at once";
    game.Step(2.1f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

// Hiding the panel through the registry, as the cheat mode does, lifts the pause too.
TEST_F(SettingsPanelTest, HiddenThroughTheRegistryLiftsThePause) {
    ASSERT_TRUE(game.Tap(kOpen));
    // Bypasses the close button, so the pause has to be lifted by the panel's deactivation and not
    // by the button's handler.
    UIController::i->uiSettings->SetActive(false);
    EXPECT_FALSE(GameManager::isPausing);
    game.Step(2.1f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(SettingsPanelTest, ArenaButtonsCloseThePanelAndKeepTheMode) {
    struct Case {
        CurrentMiniGame mode;
        const char* button;
    };
    // Each round must end with the panel closed, because the next one starts by tapping the HUD
    // button that the open panel covers.
    for (const Case c :
         {Case{CurrentMiniGame::slap, "Board/MenuBtn"}, Case{CurrentMiniGame::slap, "Board/ContinueBtn"},
          Case{CurrentMiniGame::IO, "Board/ContinueBtn"}}) {
        SCOPED_TRACE(std::string(ToString(c.mode)) + " " + c.button);
        // Set before the panel opens, since the arena buttons are checked right after the opening
        // tap.
        GameManager::i->currentMiniGame = c.mode;
        ASSERT_TRUE(game.Tap(kOpen));
        EXPECT_TRUE(game.IsVisible(Path("Board/ContinueBtn")));
        EXPECT_TRUE(game.IsVisible(Path("Board/MenuBtn")));
        ASSERT_TRUE(game.Tap(Path(c.button)));
        EXPECT_FALSE(game.IsVisible(kPanel));
        EXPECT_FALSE(GameManager::isPausing);
        EXPECT_EQ(GameManager::i->currentMiniGame, c.mode);
    }
    GameManager::i->currentMiniGame = CurrentMiniGame::None;
}

TEST_F(SettingsPanelTest, SwitchesFlipTheSavedVolumeAndTheirMarks) {
    struct Case {
        const char* button;
        std::string_view key;
        float onVolume;
    };
    // The expected volumes come from a fresh GameSettings, so a changed default needs no change
    // here.
    const GameSettings defaults;
    ASSERT_TRUE(game.Tap(kOpen));
    for (const Case c : {Case{"Board/SfxRow/SfxBtn", SavedKeys::Sfx, defaults.SFXVolume},
                         Case{"Board/BgmRow/BgmBtn", SavedKeys::Music, defaults.MusicVolume}}) {
        SCOPED_TRACE(c.button);
        const std::string on = Path(c.button) + "/On", off = Path(c.button) + "/Off";
        EXPECT_TRUE(game.IsVisible(on));
        EXPECT_FALSE(game.IsVisible(off));

        ASSERT_TRUE(game.Tap(Path(c.button)));
        // The fallback of -1 is no valid result in either check: a key that was never written
        // reads as -1 and fails, so 0 proves that the mute was saved.
        EXPECT_FLOAT_EQ(game.SavedFloat(c.key, -1.0f), 0.0f);
        EXPECT_FALSE(game.IsVisible(on));
        EXPECT_TRUE(game.IsVisible(off));

        ASSERT_TRUE(game.Tap(Path(c.button)));
        // Switching back on restores the full default volume, not merely some value above 0.
        EXPECT_FLOAT_EQ(game.SavedFloat(c.key, -1.0f), c.onVolume);
        EXPECT_TRUE(game.IsVisible(on));
        EXPECT_FALSE(game.IsVisible(off));
    }
}

TEST_F(SettingsPanelTest, MutedSwitchesShowOffWhenThePanelFirstOpens) {
    // Muted before the first opening and without a tap on the switch, so the marks must be read
    // from the volume when the panel opens. The music switch stays on, which shows that the two
    // are independent.
    GlobalAudioPlayer::audioPlayer->sfxVolume(0.0f);
    ASSERT_TRUE(game.Tap(kOpen));
    EXPECT_TRUE(game.IsVisible(Path("Board/SfxRow/SfxBtn/Off")));
    EXPECT_FALSE(game.IsVisible(Path("Board/SfxRow/SfxBtn/On")));
    EXPECT_TRUE(game.IsVisible(Path("Board/BgmRow/BgmBtn/On")));
}

TEST_F(SettingsPanelTest, QuitAsksFirstAndOnlyConfirmingQuits) {
    ASSERT_TRUE(game.Tap(kOpen));
    // Drops the panel's own "OpenPop"; the next check would otherwise find two of them instead of
    // the dialog's one.
    Heard();
    ASSERT_TRUE(game.Tap(Path("Board/ExitBtn")));
    EXPECT_TRUE(game.IsVisible(Path("UiExit")));
    EXPECT_EQ(Heard(), std::vector<std::string>{"OpenPop"});
    ASSERT_TRUE(game.Tap(Path("UiExit/Box/NotExitBtn")));
    EXPECT_FALSE(game.IsVisible(Path("UiExit")));
    EXPECT_EQ(Heard(), std::vector<std::string>{"ClosePop"});
    EXPECT_FALSE(Application::QuitRequested());

    // The second round also shows that the dialog can be opened again after it was declined.
    ASSERT_TRUE(game.Tap(Path("Board/ExitBtn")));
    ASSERT_TRUE(game.Tap(Path("UiExit/Box/ConfirmExitBtn")));
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(SettingsPanelTest, PanelMovesAndAnswersWithTheClockStopped) {
    ASSERT_TRUE(game.Tap(kOpen));
    ASSERT_FLOAT_EQ(Time::timeScale(), 0.0f);
    auto* board = game.world().Find(kBoard)->GetComponent<RectTransform>();
    // Read straight after the tap, while the board is still growing; any step before this line
    // could let it reach full size.
    EXPECT_LT(board->localScale().x, 1.0f) << "grows in";
    game.Step(0.5f);
    EXPECT_FLOAT_EQ(board->localScale().x, 1.0f) << "on real time";
    Heard();
    // The tap still succeeds because the backdrop receives it, so the silence that follows is the
    // proof that the HUD button did not react.
    ASSERT_TRUE(game.Tap(kOpen));
    EXPECT_TRUE(Heard().empty()) << "the dimmed backdrop takes the taps meant for the display below";
    EXPECT_TRUE(game.Tap(Path("Board/Header/CloseBtn")));
    EXPECT_FALSE(game.IsVisible(kPanel));
}

TEST_F(SettingsPanelTest, StoreLinksWithoutAnIdStayHidden) {
    // A closed panel would hide the links too, so it has to be open for the checks below to mean
    // anything.
    ASSERT_TRUE(game.Tap(kOpen));
    EXPECT_FALSE(game.IsVisible(Path("Board/OtherGameBtn0")));
    EXPECT_FALSE(game.IsVisible(Path("Board/OtherGameBtn1")));
}

}  // namespace
