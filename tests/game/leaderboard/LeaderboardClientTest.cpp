// The rankings client in the running game, on its in-process service: the first launch, the pushes of a
// long fight, and what is kept of the player's profile.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "meta/leaderboard/DataRank.h"
#include "meta/leaderboard/LeaderboardTestAccounts.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"
#include "platform/services/ServiceSettings.h"
#include "tests/game/leaderboard/RankingsFixture.h"

namespace {

using namespace rankings;

// The answer has two layers: the request may fail, and a request that succeeds may still find no
// entry. Both come back as nullopt, but only the failed request also marks the test as failed.
std::optional<LeaderboardEntry> OwnEntry(GameHarness& game, const std::string& board = "IO") {
    auto own = game.leaderboard().GetPlayerScoreAsync(board).get();
    EXPECT_TRUE(own.ok());
    return own.ok() ? *own.value : std::nullopt;
}

// The region is given in capitals and logged that way, but it is saved and pushed in lower case.
TEST(LeaderboardClient, TheFirstLaunchTakesTheDeviceRegionAndPushesAnEmptyNameInOrder) {
    GameHarness::Options options;
    options.region = "BR";
    GameHarness game(options);
    ASSERT_TRUE(Settled(game));
    EXPECT_EQ(game.SavedString("leaderBoard_currentRegion"), "br");
    EXPECT_EQ(game.SavedString("leaderBoard_customName"), "");
    EXPECT_TRUE(game.log().Contains("region:BR"));
    EXPECT_TRUE(game.log().Contains("Signed in as: " + game.leaderboard().PlayerId()));

    for (const char* board : {"IO", "BattleRoyal", "Slapking"}) {
        std::optional<LeaderboardEntry> own = OwnEntry(game, board);
        ASSERT_TRUE(own) << board << ": every ranking has the player after the first load";
        ASSERT_TRUE(own->metadata);
        // Parsing and dumping again removes differences in spacing, while ordered_json keeps the
        // keys in the order they were pushed. The comparison therefore checks the key order as
        // well as the values.
        EXPECT_EQ(nlohmann::ordered_json::parse(*own->metadata).dump(),
                  R"({"customName":"","Country":"br","idHair":"0","idShirt":"0","idShoes":"0","idPant":"0",)"
                  R"("idHand":"0","scoreIO":"0","scoreBattleRoyal":"0","scoreSlapking":"0"})");
    }
    // No name chosen: the screens show the service's name for the player.
    EXPECT_EQ(LeaderboardsManager::i->DisplayName(), game.leaderboard().PlayerName());

    // A relaunch is the same player.
    const std::string id = game.leaderboard().PlayerId();
    // The id must survive the relaunch, and so must the saved region.
    game.Restart();
    ASSERT_TRUE(Settled(game));
    EXPECT_EQ(game.leaderboard().PlayerId(), id);
    EXPECT_EQ(game.SavedString("leaderBoard_currentRegion"), "br");
}

// The 20 spaced kills and the 20 of the burst make the expected 40. Requests in flight are sampled
// after the raises and again on each poll, so a peak during the final drain counts too.
TEST(LeaderboardClient, AFightOfManyKillsNeverFloodsTheServiceAndEndsOnItsLastScore) {
    GameHarness game;
    ASSERT_TRUE(Settled(game));
    int mostInFlight = 0;
    // A stand-in for the io arena: a kill every few frames, then a burst of kills in one frame.
    for (int kill = 0; kill < 20; ++kill) {
        LeaderboardsManager::RaiseScore(TypeRanking::IO);
        mostInFlight = std::max(mostInFlight, game.leaderboard().Pending());
        game.StepFrames(3);
    }
    // No frame is stepped inside this loop, so the manager gets 20 raises before its next update.
    for (int kill = 0; kill < 20; ++kill)
        LeaderboardsManager::RaiseScore(TypeRanking::IO);
    mostInFlight = std::max(mostInFlight, game.leaderboard().Pending());
    LeaderboardsManager::RaiseScore(TypeRanking::BattleRoyal);
    // Both conditions are needed: the manager must have no push left to send, and the service must
    // have no request left to answer. Only then is the stored score the last one.
    ASSERT_TRUE(StepUntil(game, [&] {
        mostInFlight = std::max(mostInFlight, game.leaderboard().Pending());
        return !LeaderboardsManager::i->Pushing() && game.leaderboard().Pending() == 0;
    }));
    EXPECT_EQ(game.SavedInt("ScoreIO"), 40);
    EXPECT_LE(mostInFlight, 2) << "pushes of a board wait for the one in flight";
    std::optional<LeaderboardEntry> own = OwnEntry(game);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->score, 40.0) << "the last kill's score is the one kept";
    EXPECT_EQ(UserMetadata::Parse(own->metadata)->scoreIO, "40");
    own = OwnEntry(game, "BattleRoyal");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->score, 1.0);
    EXPECT_EQ(UserMetadata::Parse(own->metadata)->scoreIO, "40") << "every push carries all three scores";
}

// The raises come straight after construction, with no wait for the sign-in. Both must be kept
// until the first load, hence a score of 2.
TEST(LeaderboardClient, AScoreRaisedBeforeTheSignInGoesOutWithTheFirstLoad) {
    GameHarness game;
    // Before the first frames have let the sign-in through.
    LeaderboardsManager::RaiseScore(TypeRanking::Slapking);
    LeaderboardsManager::RaiseScore(TypeRanking::Slapking);
    ASSERT_TRUE(Settled(game));
    std::optional<LeaderboardEntry> own = OwnEntry(game, "Slapking");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->score, 2.0);
}

// Ids below zero take the first icon and ids past the end take the last: -5 gives index 0, 9999
// gives the back of the list. SIZE_MAX marks the last icon because the list length is not fixed
// here, and the size checks make index 1 valid.
TEST(LeaderboardClient, IconsClampTheirIdsAndAnUnknownCountryShowsTheVnFlag) {
    GameHarness game;
    ASSERT_TRUE(StepUntil(game, [] { return LeaderboardsManager::i != nullptr; }));
    LeaderboardsManager* m = LeaderboardsManager::i;
    ASSERT_GE(m->ic_hairs.size(), 2u);
    ASSERT_GE(m->ic_hands.size(), 2u);
    struct Case {
        int id;
        size_t expected;  // index; SIZE_MAX for the last
    };
    for (const Case& c : {Case{-5, 0}, Case{-1, 0}, Case{0, 0}, Case{1, 1}, Case{9999, SIZE_MAX}}) {
        EXPECT_EQ(m->FindIdHair(c.id), c.expected == SIZE_MAX ? m->ic_hairs.back() : m->ic_hairs[c.expected])
            << c.id;
        EXPECT_EQ(m->FindIdHand(c.id), c.expected == SIZE_MAX ? m->ic_hands.back() : m->ic_hands[c.expected])
            << c.id;
    }
    ASSERT_EQ(m->SizeRegion(), 10);
    // Codes are matched as they stand: "br " with its trailing space is not trimmed to "br" and
    // falls back to the vn flag, as the empty code does.
    for (const char* code : {"zz", "", "VN", "../br", "br "}) {
        ASSERT_NE(m->FindIconFlag(code), nullptr);
        EXPECT_EQ(m->FindIconFlag(code)->name, "vn") << code;
    }
    EXPECT_EQ(m->FindIconFlag("tr")->name, "tr");
    // With ten regions the valid indexes are 0 to 9; 10 is one past the end and gives null instead
    // of a region.
    EXPECT_EQ(m->GetInfoRegionByIndex(0)->nameRegion, "br");
    EXPECT_EQ(m->GetInfoRegionByIndex(10), nullptr);

    // The suggestions: a listed country gets its own; any other code draws one, never VN's.
    EXPECT_EQ(m->GetListName("DE").front().Name, m->countries.DE.front().Name);
    // The list is drawn at random, so one draw would prove little; 40 draws make it likely that a
    // VN list among the candidates would turn up.
    for (int draw = 0; draw < 40; ++draw) {
        const std::vector<DataName>& drawn = m->GetListName("vn");
        ASSERT_FALSE(drawn.empty());
        EXPECT_NE(drawn.front().Name, m->countries.VN.front().Name);
    }
}

}  // namespace

namespace {

using namespace rankings;

// A failed request returns -1, which no expected count can equal, so the caller's check fails as
// well.
int Total(GameHarness& game, const char* board) {
    auto page = game.leaderboard().GetScoresAsync(board, 0, 100).get();
    EXPECT_TRUE(page.ok());
    return page.ok() ? page.value->total : -1;
}

// Four test accounts and the player make the total of 5 once the scores are pushed; before that,
// and after the deletion, the player is alone on the board.
TEST(TestAccountTool, NumberPadKeysFillAndEmptyTheRankingsAndHandThePlayerBack) {
    GameHarness::Options options;
    options.servicesJson = R"({"leaderboard":{"testAccountTool":true,"testAccounts":4}})";
    GameHarness game(options);
    ASSERT_TRUE(Settled(game));
    const std::string player = game.leaderboard().PlayerId();
    auto* tool = game.world().FindObjectOfType<LeaderboardTestAccounts>();
    ASSERT_NE(tool, nullptr);
    VirtualInput keys(InputSystem::Of(game.world()));
    // The tool must be running one frame after the key. The wait then covers the manager's pushes
    // too, because the tool can finish while the player's own push is still under way.
    auto press = [&](const char* key) {
        keys.TapKey(key);  // down and up within one frame
        game.StepFrames(1);
        EXPECT_TRUE(tool->Running()) << key;
        EXPECT_TRUE(StepUntil(game, [&] { return !tool->Running() && !LeaderboardsManager::i->Pushing(); }))
            << key;
    };
    press("numpad1");
    EXPECT_EQ(game.log().Count("SignUp is successful."), 4);
    EXPECT_EQ(Total(game, "IO"), 1) << "signed up, nothing pushed yet";

    // A kill while the test accounts hold the session waits for the player's own.
    keys.TapKey("numpad2");
    // press() is not used here, since it would wait for the tool to finish. A single frame starts
    // the tool, so the kill falls in the middle of its run.
    game.StepFrames(1);
    LeaderboardsManager::RaiseScore(TypeRanking::IO);
    ASSERT_TRUE(StepUntil(game, [&] { return !tool->Running() && !LeaderboardsManager::i->Pushing(); }));
    EXPECT_EQ(game.leaderboard().PlayerId(), player) << "the player is signed in again";
    for (const char* board : {"IO", "BattleRoyal", "Slapking"})
        EXPECT_EQ(Total(game, board), 5) << board;
    auto own = game.leaderboard().GetPlayerScoreAsync("IO").get();
    ASSERT_TRUE(own.ok() && own.value->has_value());
    EXPECT_EQ((*own.value)->score, 1.0) << "the kill landed on the player, not on a test account";
    auto page = game.leaderboard().GetScoresAsync("IO", 0, 10).get();
    for (const LeaderboardEntry& entry : page.value->results) {
        std::optional<UserMetadata> profile = UserMetadata::Parse(entry.metadata);
        ASSERT_TRUE(profile);
        // The player's own entry is skipped: its name is still empty and would fail the checks
        // below.
        if (entry.playerId == player) continue;
        EXPECT_FALSE(profile->customName.empty()) << "a name from the fake name table";
        EXPECT_NE(LeaderboardsManager::i->FindIconFlag(profile->Country)->name, "") << profile->Country;
        EXPECT_EQ(profile->idShirt, profile->idPant) << "one outfit";
        EXPECT_EQ(std::to_string(static_cast<int>(entry.score)), profile->scoreIO);
    }

    press("numpad3");
    EXPECT_EQ(game.log().Count("Delete is successful."), 4);
    EXPECT_EQ(Total(game, "IO"), 1);
    EXPECT_EQ(game.leaderboard().PlayerId(), player);
    // The options above set no password, so the default one is in use. It must not appear in a
    // single log line of the whole run, sign-up and deletion included.
    const std::string password = ServiceSettings{}.testAccountPassword;
    for (const Log::Entry& line : game.log().Entries())
        EXPECT_EQ(line.message.find(password), std::string::npos) << line.message;
}

// The tool object is in the scene even without the setting, but the keys must not start it: no
// account is logged and the board still holds the player alone.
TEST(TestAccountTool, WithoutItsSettingTheKeysAreTheCheatModesAlone) {
    GameHarness game;
    ASSERT_TRUE(Settled(game));
    VirtualInput keys(InputSystem::Of(game.world()));
    for (const char* key : {"numpad1", "numpad2", "numpad3"}) {
        keys.TapKey(key);
        game.StepFrames(2);
    }
    EXPECT_FALSE(game.world().FindObjectOfType<LeaderboardTestAccounts>()->Running());
    EXPECT_EQ(game.log().Count("TVRTestAccountC"), 0);
    EXPECT_EQ(Total(game, "IO"), 1);
}

}  // namespace
