/*
 * Checks when the game shows an advert, what the caller hears back, and how pacing values arrive
 * from remote configuration. Most tests step a whole game past start-up, make requests through
 * AdManager, and then compare callback counts, the pause flag, analytics events and the local ad
 * network's own record of loads and shows. Load retries are timed by watching that record frame by
 * frame. Configuration is fetched on another thread, so those tests mix game steps with real
 * sleeps. The last test drives the network and its on-screen card in a bare world, with no game
 * around them.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "platform/runtime/World.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/ui/Text.h"
#include "services/AdCardView.h"
#include "services/AdManager.h"
#include "services/AnalyticManager.h"
#include "services/MaxManager.h"
#include "tests/harness/GameHarness.h"

namespace {

// The closures from Complete and Fail capture the fixture and bump its counters, so a test can
// tell three outcomes apart: completed, failed, or neither one called.
class AdvertTest : public ::testing::Test {
protected:
    // Tests request adverts straight away without stepping further, so start-up and the first
    // loads have to be over by the end of this step.
    void SetUp() override { game.Step(5.5f); }
    AdManager& ads() { return *AdManager::instance; }
    int Count(const std::string& event) { return game.analytics().Count(event); }
    GameHarness game;
    int completed = 0;
    int failed = 0;
    std::function<void()> Complete() {
        return [this] { ++completed; };
    }
    std::function<void()> Fail() {
        return [this] { ++failed; };
    }
};

TEST_F(AdvertTest, SecondInterstitialWithinTheGapDoesNothing) {
    // An interstitial goes through once the gap timer is down to zero; clearing it lets the first
    // request pass whatever start-up left there.
    ads().currentTimeInterBtn = 0.0f;
    ads().ShowInter(Complete(), Fail(), "inter_io");
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(GameManager::isPausing);
    EXPECT_EQ(Count("inter_ads"), 1);
    EXPECT_EQ(Count("inter_io"), 1);
    EXPECT_GT(ads().currentTimeInterBtn, 0.0f) << "the gap timer restarts after an advert";
    // The timer was restarted by the first advert, so this request is refused. A refusal calls
    // neither closure: completed stays at 1 and failed at 0, so a caller cannot count on an
    // answer.
    ads().ShowInter(Complete(), Fail(), "inter_io");
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(GameManager::isPausing) << "a refused request does not pause";
    EXPECT_FALSE(ads().canShowOpenAd);
    // App-open adverts stay blocked for 0.5 s of game time after a request, and 0.6 s steps just
    // past that.
    game.Step(0.6f);
    EXPECT_TRUE(ads().canShowOpenAd) << "0.5 s after the request ended";
}

TEST_F(AdvertTest, CheatModeCompletesAtOnceAndShowsNothing) {
    // Repeated CheckCheat calls are what switch cheat mode on; 21 are enough.
    for (int n = 0; n < 21; ++n)
        GameManager::i->CheckCheat();
    size_t shownBefore = game.ads().shows().size();
    // The reward and the interstitial each run their completion closure at once, which makes the 2
    // expected below; ShowOpen takes no closures.
    ads().ShowReward(Complete(), Fail(), "rv_money");
    ads().currentTimeInterBtn = 0.0f;
    ads().ShowInter(Complete(), Fail(), "inter_back");
    ads().ShowOpen();
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(failed, 0);
    size_t shownAfter = 0;
    for (auto& s : game.ads().shows())
        if (s.format != AdFormat::Banner) ++shownAfter;
    // Banners are left out of both counts because they may be recorded on their own. The first
    // shownBefore entries are the shows from before the requests, so equal counts mean that no
    // full-screen advert was added.
    size_t nonBannerBefore = 0;
    for (size_t k = 0; k < shownBefore; ++k)
        if (game.ads().shows()[k].format != AdFormat::Banner) ++nonBannerBefore;
    EXPECT_EQ(shownAfter, nonBannerBefore);
    EXPECT_FALSE(game.ads().IsBannerShown()) << "cheat mode hides the banner";
}

TEST_F(AdvertTest, RewardClosedBeforeEarningRunsNeitherChainAndKeepsThePause) {
    // Keeps the advert on screen after ShowReward returns, so the test can close it by hand with
    // the reward not earned.
    game.ads().closesAtOnce = false;
    ads().ShowReward(Complete(), Fail(), "rv_autoTap");
    ASSERT_TRUE(game.ads().IsShowing());
    EXPECT_TRUE(GameManager::isPausing);
    game.ads().Close(false);
    EXPECT_EQ(completed + failed, 0);
    EXPECT_TRUE(GameManager::isPausing) << "stays set until the next request ends";
    game.ads().closesAtOnce = true;
    ads().ShowReward(Complete(), Fail(), "rv_autoTap");
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(GameManager::isPausing);
    // Two rewarded requests were made but each event is logged once: the one closed early adds
    // nothing to the analytics.
    EXPECT_EQ(Count("reward_ads"), 1);
    EXPECT_EQ(Count("rv_autoTap"), 1);
}

TEST_F(AdvertTest, NoLoadedAdvertRunsTheFailureChainAndLoadsAgain) {
    game.ads().SetReady(AdFormat::Rewarded, false);
    // Taken before the request, because the failing ShowReward itself asks for the replacement
    // load; no frame is stepped before the count is compared.
    int loads = game.ads().LoadCount(AdFormat::Rewarded);
    ads().ShowReward(Complete(), Fail(), "rv_money");
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(GameManager::isPausing);
    EXPECT_EQ(game.ads().LoadCount(AdFormat::Rewarded), loads + 1);
    game.ads().failsToDisplay = true;
    ads().ShowReward(Complete(), Fail(), "rv_money");
    EXPECT_EQ(failed, 2);
}

// Creates its own game without the fixture, since the failures must be queued before the first
// frame; 5.5 s of start-up would already have used the first load.
TEST(AdvertLoads, FailuresAreRetriedAfterDoublingDelaysUpTo64Seconds) {
    GameHarness game;
    game.ads().FailNextLoads(AdFormat::Interstitial, 10);
    std::vector<double> loadTimes;
    int seen = 0;
    // The ten delays add up to 382 s (2+4+8+16+32, then five of 64), so 400 s of frames at 60 a
    // second is just enough. Shortening the loop would lose the last retry.
    for (int frame = 0; frame < 60 * 400; ++frame) {
        game.StepFrames(1);
        int n = game.ads().LoadCount(AdFormat::Interstitial);
        if (n != seen) {
            seen = n;
            loadTimes.push_back(game.world().time.time);
        }
        // Eleven loads are the first attempt plus ten retries; the first ten fail and the eleventh
        // succeeds.
        if (seen == 11) break;
    }
    ASSERT_EQ(loadTimes.size(), 11u);
    // The delay doubles from 2 s and is capped at 64 s, which the sixth retry reaches.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64, 64, 64};
    for (int k = 0; k < 10; ++k)
        EXPECT_NEAR(loadTimes[k + 1] - loadTimes[k], expected[k], 0.05) << "retry " << k + 1;
    EXPECT_TRUE(game.ads().IsReady(AdFormat::Interstitial));
    EXPECT_EQ(AdManager::instance->mediation->retryAttempt, 0) << "a successful load resets the count";
}

TEST_F(AdvertTest, PacingTimersAndTheCountdownPanelGate) {
    const Config_Time c = AdManager::CurrentConfig();
    ads().SetTime();
    // A held press keeps the idle timer full.
    for (int k = 0; k < 600; ++k)
        ads().UpdatePacing(0.1f, true);
    // After 60 s of a held press the idle timer is still at its full configured value, while the
    // ordinary interstitial timer has kept running.
    EXPECT_EQ(ads().currentTimeInterAfk, c.time_inter_afk);
    EXPECT_LT(ads().currentTimeInter, c.time_inter);
    // Without touches the timers run down to just under 6 and stop there.
    for (int k = 0; k < 20000; ++k)
        ads().UpdatePacing(0.1f, false);
    EXPECT_LT(ads().currentTimeInter, 6.0f);
    // Steps of 0.1 s carry the timer at most that far below 6 before it stops, so it rests near
    // 5.9; the 2000 s simulated here would otherwise take it far below zero. The gap timer has no
    // such stop and runs out.
    EXPECT_GT(ads().currentTimeInter, 5.8f);
    EXPECT_LE(ads().currentTimeInterBtn, 0.0f);
    for (auto [mode, shown] :
         {std::pair{CurrentMiniGame::None, true}, std::pair{CurrentMiniGame::IO, true},
          std::pair{CurrentMiniGame::BattleRoyale, false}, std::pair{CurrentMiniGame::Boss, false},
          std::pair{CurrentMiniGame::slap, false}})
        EXPECT_EQ(ads().ShouldShowCountdown(mode), shown) << ToString(mode);
    // None passed the gate a moment ago, so only the gap timer can be what closes it now.
    ads().currentTimeInterBtn = 1.0f;
    EXPECT_FALSE(ads().ShouldShowCountdown(CurrentMiniGame::None)) << "not while the gap timer runs";
}

TEST_F(AdvertTest, StartGameEventsCountJoins) {
    AnalyticManager::i->LogEventStartGame();
    AnalyticManager::i->LogEventStartGame();
    std::vector<int64_t> joins;
    // The event carries the number of joins before this one, so two starts report 0 and 1 while
    // the saved count ends at 2. The std::get throws if the parameter is not stored as int64_t.
    for (auto& e : game.analytics().events)
        if (e.name == "start_level") joins.push_back(std::get<int64_t>(e.parameters.at(0).value));
    EXPECT_EQ(joins, (std::vector<int64_t>{0, 1}));
    EXPECT_EQ(game.SavedInt(SavedKeys::Joingame), 2);
}

TEST_F(AdvertTest, RemoteConfigurationReplacesTheTimersAndABrokenOneLeavesThem) {
    const Config_Time authored = AdManager::CurrentConfig();
    EXPECT_EQ(ads().currentTimeInterBtn, authored.time_inter_btn) << "offline: the authored defaults";
    struct Case {
        const char* text;
        float expectedBtn;
    };
    // The cases run in order on one game. The first is valid and sets 15; the rest must leave that
    // 15 in place, not go back to the authored value. The last offers a valid 5 beside a negative
    // field, so 15 shows that the whole table is refused.
    for (Case c :
         {Case{R"({"Config_Time":"{\"time_inter\":90,\"time_inter_afk\":30,\"time_inter_btn\":15}"})", 15.0f},
          Case{R"({"Config_Time":"not json"})", 15.0f},
          Case{R"({"Config_Time":"{\"time_inter\":90}"})", 15.0f},
          // The authored table's checks hold for remote values too.
          Case{R"({"Config_Time":"{\"time_inter\":-100,\"time_inter_afk\":30,\"time_inter_btn\":5}"})",
               15.0f}}) {
        game.remoteConfig().SetSource(LocalRemoteConfig::Source{"", "", std::string(c.text)});
        AnalyticManager::i->InitData();
        // The fetch runs on its own thread; give it real time, then a frame to hand over the result.
        for (int k = 0; k < 400 && game.remoteConfig().LastFetchStatus() == RemoteFetchStatus::Pending; ++k) {
            // Stepping alone could use up all the tries before the other thread answers; the
            // sleeps allow it at least 2 s of real time.
            game.Step(0.05f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        game.Step(0.1f);
        EXPECT_EQ(AnalyticManager::i->config_Time.time_inter_btn, c.expectedBtn) << c.text;
        EXPECT_EQ(ads().currentTimeInterBtn, c.expectedBtn) << c.text;
    }
    EXPECT_TRUE(game.log().Contains("remote Config_Time ignored"));
    EXPECT_TRUE(game.log().Contains("\"time_inter\": value -100 must be at least 0"))
        << "the refusal names the field";
}

TEST_F(AdvertTest, WithoutARemoteSourceStartUpSaysSoQuietlyAndAFailedFetchSaysWhy) {
    EXPECT_TRUE(game.log().Contains("no remote configuration source is set", LogLevel::Debug));
    EXPECT_FALSE(game.log().Contains("[analytics]", LogLevel::Warning)) << "an expected state, not a fault";
    // A port nobody listens on: bound and never listening while the test runs (a released one could be
    // taken by a server of a test running beside this one), so the connection is refused.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so bind picks a free one, and getsockname reads back which one for the
    // URL.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/config.json";
    // With no inline text given, the fetch has to go to the URL.
    game.remoteConfig().SetSource(LocalRemoteConfig::Source{"", url, std::nullopt});
    AnalyticManager::i->InitData();
    for (int k = 0; k < 1200 && !game.log().Contains("FetchComplete was unsuccessful"); ++k) {
        game.Step(0.05f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(probe);
    EXPECT_TRUE(game.log().Contains("request to " + url + " failed", LogLevel::Error));
    EXPECT_EQ(ads().currentTimeInterBtn, AdManager::CurrentConfig().time_inter_btn);
}

}  // namespace

// The local network's card speaks the game's language and greets nobody: an app-open advert reaches a
// brand-new player too.
TEST(AdCard, TitleAndCountdownAreNeutralAndInTheGamesLanguage) {
    struct Case {
        AdFormat format;
        const char* title;
    };
    for (Case c :
         {Case{AdFormat::AppOpen, AdCardView::kTitle}, Case{AdFormat::Interstitial, AdCardView::kTitle},
          Case{AdFormat::Rewarded, AdCardView::kRewardedTitle}}) {
        SCOPED_TRACE(AdFormatName(c.format));
        World world;
        world.MakeCurrent();
        ServiceSettings settings;
        // With no load delay, a single Tick is enough to make the advert ready.
        settings.adLoadDelaySeconds = 0.0f;
        settings.appOpenSeconds = settings.interstitialSeconds = settings.rewardedSeconds = 5.0f;
        LocalAdNetwork network(settings);
        network.Initialize("", settings.adUnits);
        network.Load(c.format);
        network.Tick(0.1f);
        ASSERT_TRUE(network.IsReady(c.format));
        world.CreateGameObject("Ads")->AddComponent<AdCardView>()->network = &network;
        network.Show(c.format, "test");
        // The card picks up the network's state when the world steps, so its objects are looked up
        // only after this.
        world.Step(1.0f / 60.0f);
        GameObject* title = world.Find("AdCard/Panel/Title");
        GameObject* countdown = world.Find("AdCard/Panel/Countdown");
        ASSERT_TRUE(title && countdown);
        EXPECT_EQ(title->GetComponent<Text>()->text, c.title);
        EXPECT_EQ(countdown->GetComponent<Text>()->text, std::string("5") + AdCardView::kSeconds);
        // Sixty ticks of 0.1 s make 6 s, past the 5 s each format is set to last.
        for (int k = 0; k < 60; ++k)
            network.Tick(0.1f);
        world.Step(1.0f / 60.0f);
        // Only the app-open card hides itself. The other two stay up after their time: the
        // interstitial with an empty countdown, the rewarded one with the reward text.
        if (c.format == AdFormat::AppOpen)
            EXPECT_FALSE(title->activeInHierarchy()) << "leaves by itself when its time is up";
        else
            EXPECT_EQ(countdown->GetComponent<Text>()->text,
                      c.format == AdFormat::Rewarded ? AdCardView::kRewardEarned : "");
    }
}
