/*
 * Tests of the game manager's loading, currencies, mode changes, cheats and start-up checks, run
 * against a whole game booted in a GameHarness. A test advances time with Step or StepFrames, then
 * reads the outcome from the manager, the scene objects or the saved keys. The fixture steps past
 * loading first, because GameManager::i stays null until the bar has run its five seconds; the
 * other tests boot their own harness to watch loading or to arrange the clock, memory, disk or
 * save. Clock source and memory override are static settings that outlast a harness, so a test
 * that sets one also puts it back.
 */
#include <gtest/gtest.h>

#include "core/EventDispatcher.h"
#include "core/GameClock.h"
#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "core/UIController.h"
#include "core/ui/NotiNoAds.h"
#include "platform/prefs/SaveFolder.h"
#include "platform/render/VirtualCamera.h"
#include "platform/services/DeviceInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/camera/CameraController.h"
#include "presentation/effects/FlyingStuff.h"
#include "tests/harness/GameHarness.h"
#include "tests/platform/prefs/FaultyVfs.h"

namespace {

// Counts posts of the money event. Shard and gem updates post that same event, so the counter
// rises for all three currencies.
struct MoneyWatcher : Component {
    int posts = 0;
    void OnMoney() { ++posts; }
};

// The game after its 5 s loading screen.
class GameManagerTest : public ::testing::Test {
protected:
    // The half second beyond the bar makes sure the manager exists, since gm() dereferences it
    // without a check.
    void SetUp() override { game.Step(5.5f); }
    GameManager& gm() { return *GameManager::i; }
    GameHarness game;
};

TEST(GameManagerStart, LoadingBarFillsOverFiveSecondsThenTheGameWorldRuns) {
    GameHarness fresh;
    fresh.Step(0.2f);
    GameObject* fill = fresh.world().Find("LoadingCanvas/BarFrame/Fill");
    ASSERT_NE(fill, nullptr);
    float early = fill->GetComponent<Image>()->fillAmount();
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 0.2f);
    // Brings the total to 4.7 s: the bar is nearly full, but the manager must not exist yet.
    fresh.Step(4.5f);
    EXPECT_EQ(GameManager::i, nullptr) << "the bar takes 5 s however fast the load";
    EXPECT_GT(fill->GetComponent<Image>()->fillAmount(), 0.95f);
    // At 5.2 s the loading canvas is gone, so fill must not be used from here on.
    fresh.Step(0.5f);
    ASSERT_NE(GameManager::i, nullptr);
    EXPECT_EQ(fresh.world().activeSceneName(), "Game");
    EXPECT_EQ(fresh.world().Find("LoadingCanvas"), nullptr);
    bool appOpen = false;
    for (auto& shown : fresh.ads().shows())
        appOpen = appOpen || shown.format == AdFormat::AppOpen;
    EXPECT_TRUE(appOpen) << "the app-open advert follows the bar";
}

// A full disk mid-game: play goes on from memory, the player is told once, and the progress made meanwhile
// reaches the file once there is room again.
TEST(GameManagerSaving, AFullDiskIsToldOnceAndPlayGoesOnUntilItCanSaveAgain) {
    // Declared before the harness, so it is constructed before the game boots and destroyed after
    // the game has shut down.
    FaultyVfs vfs;
    GameHarness game;
    game.Step(5.5f);
    // Filters by text because other messages use the same notification type.
    auto shown = [&] {
        int n = 0;
        for (NotiNoAds* noti : game.world().FindObjectsOfType<NotiNoAds>())
            if (noti->text && noti->text->text == GameManager::kCannotSaveText) ++n;
        return n;
    };
    int appearances = 0;
    // Counts rises from frame to frame. A notification that appears (0 to 1) adds one, while
    // staying up or vanishing adds nothing, so a second appearance is caught even if it has gone
    // by the end of the call.
    auto play = [&](float seconds) {
        int before = shown();
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            game.StepFrames(1);
            const int now = shown();
            if (now > before) appearances += now - before;
            before = now;
        }
    };
    play(2.0f);
    EXPECT_EQ(appearances, 0) << "nothing to tell while saving works";
    vfs.diskFull = true;
    GameManager::UpdateMoney(500.0);
    play(6.0f);
    EXPECT_EQ(appearances, 1);
    EXPECT_TRUE(game.game().prefs().SaveFailing());
    // The test makes no further money update after the fault ends, so the 500 has to reach the
    // file through the game's own saving.
    vfs.Clear();
    play(2.0f);
    EXPECT_FALSE(game.game().prefs().SaveFailing());
    EXPECT_EQ(appearances, 1);
    // A second store opened on the same file shows what was really written, not what the running
    // game holds in memory.
    PreferenceStore onDisk(SaveFolder::PrefsFile(game.saveFolder()));
    EXPECT_EQ(onDisk.GetString(SavedKeys::Money), game.SavedString(SavedKeys::Money));
}

TEST_F(GameManagerTest, FreshInstallShowsStartAmountsThenStoresChanges) {
    EXPECT_EQ(GameManager::money(), 0.0);
    EXPECT_EQ(gm().moneyTxt->text, "0");
    // The second argument is the fallback for a missing key, which tells "never stored" apart from
    // a stored 0.
    EXPECT_EQ(game.SavedString(SavedKeys::Money, "unset"), "unset") << "nothing stored before a change";

    auto* watcher = game.world().CreateGameObject("watcher")->AddComponent<MoneyWatcher>();
    Observer::EventDispatcher::Instance().RegisterListener(
        EventID::OnChangeMoney, Observer::EventCallback::Bind<&MoneyWatcher::OnMoney>(watcher));

    GameManager::UpdateMoney(1234.0);
    EXPECT_EQ(game.SavedString(SavedKeys::Money), "1234");
    EXPECT_EQ(gm().moneyTxt->text, "1.2K");
    GameManager::UpdateMoney(0.0);  // still stores, refreshes and posts
    EXPECT_EQ(watcher->posts, 2);

    GameManager::UpdateShards(3);
    GameManager::UpdateShards(-5);
    EXPECT_EQ(game.SavedInt(SavedKeys::Shards), -2) << "no lower bound: spenders check first";
    GameManager::UpdateGems(2.5);
    EXPECT_EQ(GameManager::gems(), 2.5);
    // Two money, two shard and one gem update make five posts, one for each call.
    EXPECT_EQ(watcher->posts, 5);

    // The amount is read without stepping the restarted game past loading, so it has to come from
    // the save.
    game.Restart();
    EXPECT_EQ(GameManager::money(), 1234.0);
}

TEST_F(GameManagerTest, UnreadableStoredMoneyIsLoggedAndReadsAsTheStartAmount) {
    // The text begins with valid digits. A parser that stopped at the first letter would give 12;
    // the whole value must be refused instead.
    game.game().prefs().SetString(SavedKeys::Money, "12abc");
    EXPECT_EQ(GameManager::money(), 0.0);
    EXPECT_TRUE(game.log().Contains("money"));
}

TEST_F(GameManagerTest, EveryModeChangeIsPublishedEvenTheSameModeTwice) {
    std::vector<CurrentMiniGame> seen;
    // Subscribing must not replay the current mode, as the final comparison allows just the three
    // changes made here. Declared after the vector, the subscription is destroyed before the list
    // its callback writes to.
    Subscription sub =
        gm().ChangeMiniGameSubcribe().Subscribe([&](const CurrentMiniGame& m) { seen.push_back(m); });
    gm().ChangeMiniGame(CurrentMiniGame::IO);
    gm().ChangeMiniGame(CurrentMiniGame::IO);
    EXPECT_FALSE(gm().mainWorld->activeSelf()) << "the hub is hidden in an arena";
    gm().ChangeMiniGame(CurrentMiniGame::None);
    EXPECT_TRUE(gm().mainWorld->activeSelf());
    EXPECT_EQ(seen, (std::vector<CurrentMiniGame>{CurrentMiniGame::IO, CurrentMiniGame::IO,
                                                  CurrentMiniGame::None}));
}

// The camera, the music and the zoom button follow the mode; the slap duel keeps what the last mode set.
TEST_F(GameManagerTest, EachModeSwitchesCameraMusicAndZoomButton) {
    struct Case {
        CurrentMiniGame mode;
        TypeCamera camera;
        const char* music;  // null: nothing new plays
        bool zoomShown;
    };
    // The rows run in order on one game, each starting from the mode before it. The slap row
    // expects the idle camera because the None row above it set that camera.
    const Case cases[] = {
        {CurrentMiniGame::IO, TypeCamera::Minigame, "BGMFight", false},
        {CurrentMiniGame::None, TypeCamera::Idle, "BGM", true},
        {CurrentMiniGame::BattleRoyale, TypeCamera::Minigame, "BGMFight", false},
        {CurrentMiniGame::None, TypeCamera::Idle, "BGM", true},
        {CurrentMiniGame::slap, TypeCamera::Idle, nullptr, false},
        {CurrentMiniGame::Boss, TypeCamera::Minigame, "BGMFight", false},
    };
    CameraController* cameras = CameraController::i();
    // The loop compares list positions with TypeCamera values, so the size is checked before the
    // list is indexed that way.
    ASSERT_EQ(cameras->vcams.size(), 2u);
    ASSERT_TRUE(UIController::i && UIController::i->btnZoom);
    GameObject* zoom = UIController::i->btnZoom->gameObject();
    // Reading the sounds also empties the list. This call drops those of loading, so that the
    // first row hears only its own.
    game.SoundsHeard();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        gm().ChangeMiniGame(c.mode);
        game.StepFrames(1);
        for (size_t k = 0; k < cameras->vcams.size(); ++k)
            EXPECT_EQ(cameras->vcams[k]->gameObject()->activeSelf(), k == static_cast<size_t>(c.camera));
        const std::vector<std::string> heard = game.SoundsHeard();
        if (c.music)
            EXPECT_EQ(heard, std::vector<std::string>{c.music});
        else
            EXPECT_TRUE(heard.empty());
        EXPECT_EQ(zoom->activeSelf(), c.zoomShown);
    }
}

TEST_F(GameManagerTest, AGainFliesItsIconsToTheCounterAndAChargeDropsOneAway) {
    auto icons = [&] { return game.world().FindObjectsOfType<FlyingStuff>(); };
    ASSERT_TRUE(icons().empty());
    // 90 split over 3 icons puts 30 on each.
    GameManager::UpdateMoney(90.0, std::nullopt, false, nullptr, 3);
    std::vector<FlyingStuff*> flying = icons();
    ASSERT_EQ(flying.size(), 3u);
    EXPECT_EQ(flying[0]->value->text, "30");
    // Lets the three icons finish, so that the next query finds the charge's icon alone.
    game.Step(1.5f);
    ASSERT_TRUE(icons().empty());

    GameManager::UpdateGems(-5.0);
    flying = icons();
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->value->text, "-5");
}

TEST_F(GameManagerTest, CheatNeedsTwentyOnePresses) {
    for (int n = 1; n <= 20; ++n)
        gm().CheckCheat();
    EXPECT_FALSE(gm().CheatActivated);
    gm().CheatMoney();
    EXPECT_EQ(GameManager::money(), 0.0) << "grants do nothing without cheat mode";
    EXPECT_TRUE(game.world().FindObjectsOfType<NotiNoAds>().empty()) << "the 20th press shows nothing";
    gm().CheckCheat();
    EXPECT_TRUE(gm().CheatActivated);
    EXPECT_TRUE(gm().btnHideUI->gameObject()->activeSelf());
    EXPECT_EQ(game.world().FindObjectsOfType<NotiNoAds>().size(), 1u);
    // No time passes between the presses, so the first notification is still in the world and the
    // count reaches two.
    gm().CheckCheat();
    EXPECT_TRUE(gm().CheatActivated);
    EXPECT_EQ(game.world().FindObjectsOfType<NotiNoAds>().size(), 2u) << "the 22nd repeats the notification";
    // Both amounts are still 0 here, so the totals below equal one grant each.
    gm().CheatMoney();
    gm().CheatShards();
    EXPECT_EQ(GameManager::money(), 1e10);
    EXPECT_EQ(GameManager::shards(), 1000);
    gm().ToggleHideUI();
    EXPECT_EQ(gm().canvasGroup->alpha, 0.0f);
    gm().ToggleHideUI();
    EXPECT_EQ(gm().canvasGroup->alpha, 1.0f);
}

TEST(GameManagerStart, PlayedTimeCountsWholeSecondsAfterLoading) {
    // A fixed clock: a run across midnight would save another day than the one read here.
    GameClock::SetSource([] { return GameClock::LocalDateTime{2027, 5, 9, 10, 30, 0}; });
    {
        // The inner scope ends the game before the fixed clock is dropped, so the game does not
        // see the time jump.
        GameHarness game;
        game.Step(12.0f);  // 720 frames: 5 s of loading, then about 7 s of play
        EXPECT_EQ(game.SavedInt(SavedKeys::LastDayPlayed), 9);
        EXPECT_NEAR(game.SavedInt(SavedKeys::TimePlayedInADay), 6, 1);
        EXPECT_GT(game.SavedInt(SavedKeys::Timeout), 0);
    }
    GameClock::SetSource({});
}

TEST(GameManagerStart, DayRolloverComparesOnlyTheDayOfTheMonth) {
    struct Case {
        int storedDay;
        int today;
        bool resets;
    };
    for (Case c : {Case{5, 5, false}, Case{5, 6, true}}) {
        GameHarness game;
        game.game().prefs().SetInt(SavedKeys::LastDayPlayed, c.storedDay);
        // Half a second of play cannot add much to 100, so a value below 100 after the restart
        // proves a reset.
        game.game().prefs().SetInt(SavedKeys::TimePlayedInADay, 100);
        // Next month, same or another day.
        GameClock::SetSource([c] { return GameClock::LocalDateTime{2027, 2, c.today, 10, 0, 0}; });
        game.Restart();
        game.Step(5.5f);
        GameClock::SetSource({});
        EXPECT_EQ(game.SavedInt(SavedKeys::TimePlayedInADay) < 100, c.resets)
            << c.storedDay << "->" << c.today;
        EXPECT_EQ(game.SavedInt(SavedKeys::LastDayPlayed), c.today);
    }
}

TEST(GameManagerStart, LowMemoryDevicesDropDecorationsBelow3072MB) {
    // The two sizes sit on either side of the limit: 3071 MB loses the decorations, 3072 MB keeps
    // them.
    for (auto [megabytes, decorated] : {std::pair{3071, false}, std::pair{3072, true}}) {
        DeviceInfo::OverrideSystemMemoryMB(megabytes);
        GameHarness game;
        game.Step(5.5f);
        // Cleared before the checks, because a failing ASSERT returns at once and would leave the
        // override on for later tests.
        DeviceInfo::OverrideSystemMemoryMB(std::nullopt);
        // Find does not return an inactive object, so null here means switched off.
        GameObject* decor = game.world().Find("Hub/Decorations");
        if (decorated) {
            ASSERT_NE(decor, nullptr);
            EXPECT_TRUE(decor->activeSelf()) << megabytes;
        } else {
            EXPECT_EQ(decor, nullptr) << megabytes << " MB: decorations are switched off";
        }
        EXPECT_TRUE(GameManager::i->OptimizeForDeveiceLow.empty() || decorated);
    }
}

}  // namespace
