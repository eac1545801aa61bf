// The connectivity watch in the running game: a start with a working network repairs once, every return of
// the network repairs again (adverts and the leaderboard sign-in), and a probe that never gets its page
// repairs nothing.
#include <gtest/gtest.h>

#include "tests/game/leaderboard/RankingsFixture.h"
#include "tests/platform/services/LoopbackLeaderboard.h"
#include "tests/platform/services/MisbehavingServer.h"

namespace {

using namespace rankings;

constexpr const char* kRepair = "Reconnect Internet";

// The game scene is up and the watch has started.
void ToGameScene(GameHarness& game) {
    ASSERT_TRUE(StepUntil(game, [] { return LeaderboardsManager::i != nullptr; }));
}

// Probes answer in real time: step until the watch's next tick has had its answer.
void StepTicks(GameHarness& game, float seconds) {
    for (float t = 0; t < seconds; t += 0.5f) {
        game.Step(0.5f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

TEST(Connectivity, StartingOnlineRepairsOnceAndDoesNotReloadAdvertsThatAreReady) {
    GameHarness game;
    ToGameScene(game);
    const int loads[] = {game.ads().LoadCount(AdFormat::AppOpen),
                         game.ads().LoadCount(AdFormat::Interstitial),
                         game.ads().LoadCount(AdFormat::Rewarded)};
    game.ads().HideBanner();
    game.Step(4.5f);
    EXPECT_EQ(game.log().Count(kRepair), 0) << "the first tick is 5 s after the start";
    ASSERT_TRUE(StepUntil(
        game, [&] { return game.log().Count(kRepair) == 1; }, 2.0f));
    EXPECT_TRUE(game.ads().IsBannerShown());
    EXPECT_EQ(game.ads().LoadCount(AdFormat::AppOpen), loads[0]);
    EXPECT_EQ(game.ads().LoadCount(AdFormat::Interstitial), loads[1]);
    EXPECT_EQ(game.ads().LoadCount(AdFormat::Rewarded), loads[2]);
    StepTicks(game, 30.0f);
    EXPECT_EQ(game.log().Count(kRepair), 1) << "one repair for one connected period";
}

TEST(Connectivity, EachReturnOfTheNetworkRepairsAdvertsAndTheSignInAgain) {
    TempFolder folder;
    LoopbackLeaderboard server(folder.path / "server.db");
    const std::string url = server.Url();
    server.Stop();  // the service is out of reach at start
    GameHarness::Options options;
    options.servicesJson =
        R"({"probeUrl":")" + url + R"(/v1/health","leaderboard":{"url":")" + url + R"("}})";
    GameHarness game(options);
    ToGameScene(game);
    StepTicks(game, 12.0f);
    EXPECT_EQ(game.log().Count(kRepair), 0);
    EXPECT_FALSE(LeaderboardsManager::i->loginComplete);
    EXPECT_EQ(game.SavedInt("FirstOpen"), 0);

    server.Start();
    ASSERT_TRUE(StepUntil(
        game, [&] { return LeaderboardsManager::i->loginComplete; }, 20.0f))
        << "the watch signed in again";
    EXPECT_EQ(game.log().Count(kRepair), 1);
    ASSERT_TRUE(Settled(game)) << "the first load waited for the sign-in and then ran";

    // Flight mode on, an advert lost meanwhile, flight mode off.
    game.probe().SetReachable(false);
    StepTicks(game, 11.0f);
    game.ads().SetReady(AdFormat::Interstitial, false);
    const int interstitials = game.ads().LoadCount(AdFormat::Interstitial);
    const int rewarded = game.ads().LoadCount(AdFormat::Rewarded);
    EXPECT_EQ(game.log().Count(kRepair), 1);
    game.probe().SetReachable(true);
    ASSERT_TRUE(StepUntil(
        game, [&] { return game.log().Count(kRepair) == 2; }, 7.0f));
    EXPECT_EQ(game.ads().LoadCount(AdFormat::Interstitial), interstitials + 1) << "the lost advert is loaded";
    EXPECT_EQ(game.ads().LoadCount(AdFormat::Rewarded), rewarded) << "the ready one is not";
    const std::string player = game.leaderboard().PlayerId();
    EXPECT_FALSE(player.empty());

    // The service goes away and comes back: the probe fails, then repairs; a completed sign-in is kept.
    server.Stop();
    StepTicks(game, 6.0f);
    server.Start();
    ASSERT_TRUE(StepUntil(
        game, [&] { return game.log().Count(kRepair) == 3; }, 12.0f));
    EXPECT_EQ(game.leaderboard().PlayerId(), player);
}

TEST(Connectivity, ANetworkThatBlocksTheProbePageNeverRepairs) {
    TempFolder folder;
    LoopbackLeaderboard server(folder.path / "server.db");
    MisbehavingServer stalling(MisbehavingServer::Mode::DripHeaders);
    for (const std::string& probe : {server.Url() + "/blocked", stalling.Url()}) {
        SCOPED_TRACE(probe);
        GameHarness::Options options;
        options.servicesJson = R"({"probeUrl":")" + probe + R"("})";
        GameHarness game(options);
        ToGameScene(game);
        const int interstitials = game.ads().LoadCount(AdFormat::Interstitial);
        game.ads().SetReady(AdFormat::Interstitial, false);
        StepTicks(game, 22.0f);
        EXPECT_EQ(game.log().Count(kRepair), 0);
        EXPECT_EQ(game.ads().LoadCount(AdFormat::Interstitial), interstitials);
    }
}

}  // namespace
