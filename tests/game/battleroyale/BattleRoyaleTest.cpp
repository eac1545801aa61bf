// The battle royale through the game: the spawn order of a level's groups and the counters, the end of
// the fight by rank with what it pays and counts, the fall of the hero with the last bot, the level
// stepping on a win and the level table's bounds, both ways of coming back into the fight, a whole fight
// from the hub marker and back, and the start situations.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerManager.h"
#include "combat/enemy/EnemyManager.h"
#include "combat/enemy/InfoBG.h"
#include "content/characters/BotTemplate.h"
#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "core/Util.h"
#include "core/data/DataController.h"
#include "core/ui/MapInfo.h"
#include "modes/battleroyale/BattleRoyalController.h"
#include "modes/battleroyale/UiEndBattleRoyale.h"
#include "modes/battleroyale/UiEnterBattleRoyale.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/Image.h"
#include "services/AdManager.h"
#include "tests/game/battleroyale/RoyaleFixture.h"

namespace {

// Adds small readers to the shared royale fixture. The tests follow one pattern: boot, put a level
// table in place, enter the fight, then fell bots and sometimes the hero to reach a chosen rank.
// The end is read from the panels' texts, the saved values and the analytics. Balances and
// counters are noted before the fight and compared as differences.
class BattleRoyaleTest : public RoyaleFixture {
protected:
    // Drops the height so that distances are measured along the ground; a fighter in the air or
    // lying down would otherwise seem farther away.
    static Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
    // Searches the analytics events recorded by the current game and says whether the name occurs
    // at least once, not how often.
    bool Logged(const std::string& name) {
        for (const AnalyticsEvent& e : game->analytics().events)
            if (e.name == name) return true;
        return false;
    }
    int Score() { return game->SavedInt(SavedKeys::ScoreBattleRoyal); }
    // Steps until the result panel's no-thanks button shows (it waits 2 s after the panel).
    void WaitForNoThanks() {
        // The limit of 300 frames is 5 s at 60 frames a second, well beyond the button's own
        // delay, so a panel that never shows it fails instead of hanging.
        for (int frame = 0; frame < 300 && !Shown(std::string(kResult) + "NotksBtn"); ++frame)
            game->StepFrames(1);
        ASSERT_TRUE(Shown(std::string(kResult) + "NotksBtn"));
    }
};

// Checks the spawn order through the bots' levels, then the counters before and after some bots
// fall. The current count follows the living while the maximum and both lists keep the fallen.
TEST_F(BattleRoyaleTest, GroupsSpawnFromTheLastAndEveryFighterIsCounted) {
    Boot();
    InfoLevel row = Row(0);
    // Each group gives a number of bots and then their lowest and highest level. The empty group
    // has levels found in neither of the others, so a bot wrongly spawned from it would stand out.
    row.infoBots = {{4, 1, 1}, {0, 50, 50}, {1, 21, 21}};  // A: 4, an empty group, B: 1
    row.drainOnKillPercent = 0.15f;
    Levels({row});
    EnterFighting(1);
    BattleRoyalController* br = royale();
    // 4 + 0 + 1 bots and the hero make 6.
    ASSERT_EQ(br->listBot.size(), 6u);
    EXPECT_EQ(br->listBot[0].get(), hero()) << "the hero first";
    EXPECT_EQ(br->totalBotAlive, 6);
    for (size_t k = 1; k < br->listBot.size(); ++k) {
        SCOPED_TRACE(k);
        auto* bot = dynamic_cast<EnemyManager*>(br->listBot[k].get());
        ASSERT_NE(bot, nullptr);
        // The last group spawns first, so index 1, right behind the hero, holds the level 21 bot
        // and indices 2 to 5 hold the level 1 bots.
        EXPECT_EQ(bot->info.minLevel, k == 1 ? 21 : 1) << "B's bot, then A's four";
        // The row has a single percentage, which must reach both the health and the attack bonus
        // of each bot.
        EXPECT_FLOAT_EQ(bot->info.percentBonusHPOnKill, 0.15f);
        EXPECT_FLOAT_EQ(bot->info.percentBonusAttackOnKill, 0.15f);
        EXPECT_GE(Vector3::Distance(Flat(bot->transform()->position()), Flat(Center())),
                  BattleRoyalController::kNoSpawnNearCenter - 1.0f);
        // Spacing is measured to the bot spawned just before. Index 1 is left out because its
        // predecessor in the list is the hero, who is not placed by this rule.
        if (k > 1) {
            EXPECT_GE(Vector3::Distance(Flat(bot->transform()->position()),
                                        Flat(br->listBot[k - 1]->transform()->position())),
                      BattleRoyalController::kSpawnSpacing - 1.0f);
        }
    }
    game->StepFrames(1);
    EXPECT_TRUE(Shown(std::string(kCounts) + "KillCountMax"));
    EXPECT_EQ(game->TextAt(std::string(kCounts) + "KillCountMax"), "6");
    EXPECT_EQ(game->TextAt(std::string(kCounts) + "KillCountCurrent"), "6");
    const std::vector<EnemyManager*> felled = LeaveStanding(3);
    game->StepFrames(1);
    EXPECT_EQ(game->TextAt(std::string(kCounts) + "KillCountCurrent"), "4") << "three bots and the hero";
    EXPECT_EQ(game->TextAt(std::string(kCounts) + "KillCountMax"), "6");
    game->Step(5.0f);  // longer than an io arena bot stays down
    for (EnemyManager* bot : felled) {
        EXPECT_TRUE(bot->characterCombatManager->isDead) << "fallen bots stay down";
        EXPECT_FALSE(BotTemplate::NameTag(*bot)->gameObject()->activeInHierarchy())
            << "no name over the fallen";
    }
    EXPECT_EQ(Bots().size(), 5u);
    EXPECT_EQ(royale()->listBot.size(), 6u);
}

// The hero falls with some bots standing (0: the last bot fell in the same frame).
TEST_F(BattleRoyaleTest, TheRankSetsTheRewardTheMedalTheScoreAndTheMission) {
    // The rank is the number of bots standing plus one. The share applies to the row's 1000 money
    // and 100 experience, so rank 3 shows 300 and 30. Only rank 1 raises the score; ranks 1 to 3
    // raise the mission and show a medal.
    struct Case {
        int standing;
        int rank;
        double share;
        int scoreGain;
        int missionGain;
        bool medal;
        const char* banner;
    };
    const Case cases[] = {
        {0, 1, 1.0, 1, 1, true, "胜利"},  // the hero and the last bot in one frame: a win
        {1, 2, 0.5, 0, 1, true, "失败"},
        {2, 3, 0.3, 0, 1, true, "失败"},
        {5, 6, 0.1, 0, 0, false, "失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        Boot();
        // Six bots and the hero give the total of 7 read below. The second row is there so that a
        // win has a level to step up to.
        Levels({Row(6), Row(8)});
        EnterFighting(0);
        const int score = Score();
        const int mission = Mission(UiEndBattleRoyale::kTopThreeMission);
        const double money = GameManager::money();
        LeaveStanding(c.standing);
        // No frame passes between the bots' fall and the hero's. With none standing, the game
        // therefore sees both at its next step and has to settle the tie as a win.
        HeroFalls();
        game->StepFrames(1);
        EXPECT_FALSE(royale()->Checking());
        ASSERT_TRUE(Shown(std::string(kRevive) + "ReviveBtn")) << "the revive panel first";
        EXPECT_FALSE(Shown(std::string(kResult) + "AdsBtn"));
        // Read while the revive panel still covers the result, which shows that the score does not
        // wait for the player to decline. The same difference is checked again in the hub to rule
        // out a second count.
        EXPECT_EQ(Score() - score, c.scoreGain) << "counted when the panel is filled";
        EXPECT_EQ(Mission(UiEndBattleRoyale::kTopThreeMission) - mission, c.missionGain);
        ASSERT_TRUE(game->Tap(std::string(kRevive) + "NoTksBtn"));
        ASSERT_TRUE(Shown(std::string(kResult) + "AdsBtn"));
        EXPECT_EQ(game->TextAt(std::string(kResult) + "YourRank"), std::to_string(c.rank));
        EXPECT_EQ(game->TextAt(std::string(kResult) + "TotalPlayer"), "7");
        EXPECT_EQ(game->TextAt(std::string(kResult) + "MoneyText"), "+" + Util::Convert(1000 * c.share));
        EXPECT_EQ(game->TextAt(std::string(kResult) + "ExpText"), "+" + Util::Convert(100 * c.share));
        EXPECT_EQ(game->TextAt(std::string(kResult) + "Banner/BannerTitle"), c.banner);
        EXPECT_EQ(Shown(std::string(kResult) + "IcRanking"), c.medal);
        EXPECT_EQ(Shown(std::string(kResult) + "RankingGO"), !c.medal);
        UiEndBattleRoyale* panel = royale()->uiEndBattleRoyale;
        if (c.medal) {
            // The medal pictures are indexed from zero, so rank 2 uses picture 1. Rank 6 shows the
            // plain ranking instead, so its index is never looked up.
            EXPECT_EQ(panel->ic_ranking->sprite(), panel->ic_rankings[static_cast<size_t>(c.rank - 1)]);
        }
        EXPECT_EQ(panel->banner->sprite(), panel->banners[c.rank == 1 ? 0 : 1]);
        EXPECT_TRUE(Logged(c.rank == 1 ? "battle_win" : "battle_lose"));
        EXPECT_TRUE(Shown(std::string(kResult) + "ReviveBtn")) << "the fallen hero may still come back";
        EXPECT_FALSE(Shown(std::string(kResult) + "NotksBtn")) << "no thanks waits 2 s";
        WaitForNoThanks();
        AdManager::instance->currentTimeInterBtn = 0;
        ASSERT_TRUE(game->Tap(std::string(kResult) + "NotksBtn"));
        EXPECT_EQ(game->ads().shows().back().placement, "inter_battle_royale");
        game->Step(2.0f);
        EXPECT_TRUE(InHub());
        // The money is compared after the return to the hub. This way out pays the share once; the
        // advert button pays five times as much.
        EXPECT_DOUBLE_EQ(GameManager::money() - money, 1000 * c.share);
        EXPECT_EQ(BattleRoyalController::currentLevel.Get(), c.rank == 1 ? 1 : 0) << "a win steps up";
        EXPECT_EQ(Score() - score, c.scoreGain);
        // Drops the whole game so that the next case starts from a new one. The win in the first
        // case leaves the level at 1, while the cases after it expect to end at 0.
        game.reset();
    }
}

// Runs a win from saved levels inside and outside the table, checking the entry panel before and
// after. The hero is never felled here, so the fight goes straight to the result.
TEST_F(BattleRoyaleTest, WinningSavesTheNextLevelTheEntryShowsItAndTheLastRowIsReplayed) {
    struct Case {
        int saved;      // "CurrentLevelBattleRoyale" before the fight
        int played;     // the row the fight plays
        int after;      // saved after the win
        bool badSaved;  // logged and stored back as the played row
    };
    // Three rows: 2 bots, 3 bots, 4 bots.
    const Case cases[] = {{0, 0, 1, false}, {2, 2, 2, false}, {-3, 0, 1, true}, {7, 2, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        Boot();
        Levels({Row(2), Row(3), Row(4)});
        BattleRoyalController::currentLevel = c.saved;
        // Switching the panel on makes it write its text from the current level, so the level has
        // to be assigned first. It is switched off again so that the fight is entered from a
        // closed panel.
        royale()->uiEnterBattleRoyale->gameObject()->SetActive(true);
        EXPECT_EQ(game->TextAt(std::string(kEntry) + "LevelStage"), "等级 " + std::to_string(c.played + 1))
            << "a saved level outside the table reads as the nearest row";
        royale()->uiEnterBattleRoyale->gameObject()->SetActive(false);
        EnterFighting(2);
        // Row n here has n + 2 bots, and the hero makes it n + 3: row 2 gives 4 bots and 5
        // fighters.
        EXPECT_EQ(royale()->listBot.size(), static_cast<size_t>(c.played + 3));
        // A level outside the table has already been replaced by the played row once the fight
        // begins, so the step up after the win counts from a valid row.
        EXPECT_EQ(BattleRoyalController::currentLevel.Get(), c.played);
        EXPECT_EQ(game->log().Contains("is outside the level table", LogLevel::Warning), c.badSaved);
        const double money = GameManager::money();
        const int score = Score();
        LeaveStanding(0);
        game->StepFrames(1);
        EXPECT_TRUE(game->log().Contains("Top 1", LogLevel::Debug));
        EXPECT_FALSE(Shown(std::string(kRevive) + "ReviveBtn")) << "a standing hero goes to the result";
        ASSERT_TRUE(Shown(std::string(kResult) + "AdsBtn"));
        EXPECT_EQ(game->TextAt(std::string(kResult) + "YourRank"), "1");
        EXPECT_FALSE(Shown(std::string(kResult) + "ReviveBtn")) << "nothing to come back from";
        EXPECT_EQ(Score(), score + 1);
        ASSERT_TRUE(game->Tap(std::string(kResult) + "AdsBtn"));
        EXPECT_EQ(game->ads().shows().back().placement, "rv_x5_battle_royal");
        game->Step(2.0f);
        ASSERT_TRUE(InHub());
        EXPECT_DOUBLE_EQ(GameManager::money() - money, 5000) << "five times over after the advert";
        EXPECT_EQ(game->SavedInt(SavedKeys::CurrentLevelBattleRoyale), c.after);
        royale()->uiEnterBattleRoyale->gameObject()->SetActive(true);
        // The text counts from 1 while the saved level counts from 0, so a saved 1 reads as level
        // 2. After the last row the text stays at 3.
        EXPECT_EQ(game->TextAt(std::string(kEntry) + "LevelStage"), "等级 " + std::to_string(c.after + 1));
        game.reset();
    }
}

// Ends the same fight twice, first at rank 3 and then as a win. This separates what may be counted
// again, the score of a first win, from what may not, the top-three mission.
TEST_F(BattleRoyaleTest, AReviveFromTheResultStandsTheHeroUpWhereItFellAndTheFightGoesOn) {
    Boot();
    Levels({Row(6)});
    EnterFighting(0);
    const int score = Score();
    const int mission = Mission(UiEndBattleRoyale::kTopThreeMission);
    // Two bots still stand when the hero falls, which makes the rank 3 and leaves opponents for
    // the fight to go on with after the revive.
    LeaveStanding(2);
    HeroFalls();
    game->Step(0.5f);
    ASSERT_TRUE(game->Tap(std::string(kRevive) + "NoTksBtn"));
    ASSERT_TRUE(Shown(std::string(kResult) + "ReviveBtn"));
    EXPECT_EQ(game->TextAt(std::string(kResult) + "YourRank"), "3");
    // Noted before the revive button is tapped, since the tap is what might move the hero.
    const Vector3 fell = Flat(hero()->transform()->position());
    ASSERT_TRUE(game->Tap(std::string(kResult) + "ReviveBtn"));
    EXPECT_EQ(game->ads().shows().back().placement, "rv_revive_battle_royal");
    PlayerManager* h = hero();
    EXPECT_FALSE(h->characterCombatManager->isDead);
    EXPECT_DOUBLE_EQ(h->characterStats->baseStats.hpCurrent, h->characterStats->baseStats.hpMax);
    EXPECT_LT(Vector3::Distance(Flat(h->transform()->position()), fell), 30.0f) << "up where it fell";
    EXPECT_FALSE(Shown(std::string(kResult) + "AdsBtn"));
    EXPECT_TRUE(royale()->Checking());
    game->Step(0.5f);
    EXPECT_FALSE(InHub());
    EXPECT_TRUE(royale()->Checking()) << "the fight goes on";

    // Its next end fills the panel anew: a win now, counted once for the ranking and the mission.
    LeaveStanding(0);
    game->StepFrames(1);
    ASSERT_TRUE(Shown(std::string(kResult) + "AdsBtn"));
    EXPECT_EQ(game->TextAt(std::string(kResult) + "YourRank"), "1");
    // The full 1000 replaces the 300 that went with rank 3; the two results are not added
    // together.
    EXPECT_EQ(game->TextAt(std::string(kResult) + "MoneyText"), "+" + Util::Convert(1000.0));
    EXPECT_EQ(Score(), score + 1);
    // The mission went up when the first result was filled at rank 3. The win is a top-three place
    // too, but the fight has been counted, so the total gain stays 1.
    EXPECT_EQ(Mission(UiEndBattleRoyale::kTopThreeMission), mission + 1) << "one fight, one top-three place";
}

// The tie is scored as a win as soon as the fight ends, even though the hero can still revive. The
// revive then leads to a second win in the same fight, which must not raise the score again.
TEST_F(BattleRoyaleTest, ATieRevivedFromTheRevivePanelWinsOnceAndAFailedAdvertKeepsThePanel) {
    Boot();
    Levels({Row(4), Row(5)});
    EnterFighting(0);
    const int score = Score();
    LeaveStanding(0);
    HeroFalls();  // the same frame as the last bot
    game->StepFrames(1);
    ASSERT_TRUE(Shown(std::string(kRevive) + "ReviveBtn"));
    EXPECT_EQ(Score(), score + 1);

    // The failure covers just this one tap. The hero stays down and the panel stays up, so the
    // same button can be tried again with a working advert.
    game->ads().failsToDisplay = true;
    ASSERT_TRUE(game->Tap(std::string(kRevive) + "ReviveBtn"));
    game->ads().failsToDisplay = false;
    EXPECT_TRUE(Shown(std::string(kRevive) + "ReviveBtn")) << "the countdown goes on";
    ASSERT_FALSE(game->Notifications().empty());
    EXPECT_EQ(game->Notifications().back(), "Ads not available");
    EXPECT_TRUE(hero()->characterCombatManager->isDead);

    ASSERT_TRUE(game->Tap(std::string(kRevive) + "ReviveBtn"));
    EXPECT_EQ(game->ads().shows().back().placement, "rv_reviveBattleRoyale");
    EXPECT_FALSE(hero()->characterCombatManager->isDead);
    // No bot is left, so two frames are enough for the revived hero to be found alone and the
    // result to be shown.
    game->StepFrames(2);
    // Standing alone, the hero wins again at once; the ranking has this win already.
    ASSERT_TRUE(Shown(std::string(kResult) + "AdsBtn"));
    EXPECT_EQ(game->TextAt(std::string(kResult) + "YourRank"), "1");
    EXPECT_EQ(Score(), score + 1);
    WaitForNoThanks();
    ASSERT_TRUE(game->Tap(std::string(kResult) + "NotksBtn"));
    game->Step(2.0f);
    EXPECT_TRUE(InHub());
    EXPECT_EQ(BattleRoyalController::currentLevel.Get(), 1);
}

// Here the revive is taken from the first panel rather than from the result, and it moves the hero
// away from the middle instead of standing it up on the spot.
TEST_F(BattleRoyaleTest, ARevivePanelReviveStartsAgainFarFromTheCentre) {
    Boot();
    Levels({Row(5)});
    EnterFighting(0);
    // Three bots are left standing so that the fight is still undecided after the revive; with
    // none left it would end again at once.
    LeaveStanding(3);
    HeroFalls();
    game->StepFrames(1);
    ASSERT_TRUE(game->Tap(std::string(kRevive) + "ReviveBtn"));
    PlayerManager* h = hero();
    EXPECT_FALSE(h->characterCombatManager->isDead);
    EXPECT_GE(Vector3::Distance(Flat(h->transform()->position()), Flat(Center())), 199.0f);
    EXPECT_FALSE(Shown(std::string(kRevive) + "ReviveBtn"));
    EXPECT_TRUE(royale()->Checking());
    EXPECT_FALSE(InHub());
}

// A whole fight as a player has it: the marker, the entry panel, the booster declined, the hero's own
// punches, the result, and the hub.
TEST_F(BattleRoyaleTest, AWholeFightFromTheMarkerToTheResultAndBack) {
    Boot();
    const double money = GameManager::money();
    GameObject* marker = game->world().Find("Hub/Markers/BattleRoyale");
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(marker->activeSelf()) << "the battle royale marker is active";
    hero()->Teleport(marker->transform()->position());
    game->Step(0.5f);
    ASSERT_TRUE(Shown(std::string(kEntry) + "FightBtn"));
    EXPECT_EQ(game->TextAt(std::string(kEntry) + "LevelStage"), "等级 1");
    // Read before the fight button is tapped, because the tap itself raises the mission. The next
    // check comes before any further stepping.
    const int fights = Mission(UiEnterBattleRoyale::kFightStartedMission);
    ASSERT_TRUE(game->Tap(std::string(kEntry) + "Maps/Map1"));
    game->Step(0.5f);
    EXPECT_EQ(game->TextAt(std::string(kEntry) + "TxtNameMap"), "海船");
    ASSERT_TRUE(game->Tap(std::string(kEntry) + "FightBtn"));
    EXPECT_EQ(Mission(UiEnterBattleRoyale::kFightStartedMission), fights + 1);
    game->Step(2.1f);
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(map()->gameObject()->name(), "MapShip");
    EXPECT_TRUE(Logged("battle_enter"));
    ASSERT_TRUE(game->Tap(std::string(kBooster) + "BtnNoTks"));

    BaseStats& stats = hero()->characterStats->baseStats;
    // Huge damage and health take the outcome away from chance: the hero still has to reach and
    // hit the bots, but cannot reasonably lose. Base, maximum and current health are set together
    // so that the three agree.
    stats.damageTotal = 1e6;
    stats.hpBase = stats.hpMax = stats.hpCurrent = 1e8;
    int frames = 0;
    // Stops at the result panel or after 60 * 120 = 7200 frames, two minutes of play. The
    // assertion that follows tells the two apart.
    for (; frames < 60 * 120 && !Shown(std::string(kResult) + "AdsBtn"); ++frames)
        game->StepFrames(1);
    ASSERT_TRUE(Shown(std::string(kResult) + "AdsBtn")) << "the fight ended within two minutes";
    EXPECT_EQ(royale()->listBot.size(), 7u) << "row 0: six bots and the hero";
    EXPECT_EQ(game->TextAt(std::string(kResult) + "YourRank"), "1");
    EXPECT_EQ(game->TextAt(std::string(kResult) + "TotalPlayer"), "7");
    EXPECT_TRUE(LiveBots().empty()) << "every bot is down";
    EXPECT_FALSE(hero()->characterCombatManager->isDead);
    WaitForNoThanks();
    ASSERT_TRUE(game->Tap(std::string(kResult) + "NotksBtn"));
    game->Step(2.0f);
    ASSERT_TRUE(InHub());
    EXPECT_FALSE(royale()->currentMap);
    EXPECT_LT(Vector3::Distance(hero()->transform()->position(), GameManager::i->posBattleRoyal), 5.0f);
    // The expected prize is read from row 0 of the table, so a change of the balance data does not
    // break the test. The starting money was noted before the marker was entered.
    EXPECT_DOUBLE_EQ(GameManager::money() - money, royale()->battleRoyaleData.infoLevels[0].rewardWinMoney);
    EXPECT_EQ(game->SavedInt(SavedKeys::CurrentLevelBattleRoyale), 1);
    EXPECT_FALSE(Shown(std::string(kCounts) + "KillCountMax"));
}

// Boots straight into a fight from a start text. A number after the colon names the row, counted
// from zero, and overrides the saved level; without a number the saved level is played.
TEST_F(BattleRoyaleTest, TheStartSituationsPlayALevelRowOrTheSavedOne) {
    struct Case {
        const char* start;
        int saved;   // before the boot
        int played;  // the row it plays
    };
    const Case cases[] = {{"royale:3", 0, 3}, {"royale", 2, 2}, {"br:24", 0, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // The saved values are written after the game is made but before its first step, so that
        // the start-up finds them. Boot is not used because the start text has to be given when
        // the game is made.
        game.emplace(12345, c.start);
        PlayerPrefs::SetInt(SavedKeys::IsTutorial, 0);
        PlayerPrefs::SetInt(SavedKeys::CurrentLevelBattleRoyale, c.saved);
        // Eight seconds cover the start-up and the way into the fight, so the map and the running
        // state can be checked straight after.
        game->Step(8.0f);
        game->world().MakeCurrent();
        ASSERT_NE(map(), nullptr);
        EXPECT_TRUE(game->game().startError().empty());
        EXPECT_EQ(royale()->statusMiniGame, StatusMiniGame::Started);
        // The row asked for also becomes the current level: "royale:3" starts from a saved 0 and
        // ends with 3 here.
        EXPECT_EQ(BattleRoyalController::currentLevel.Get(), c.played);
        game.reset();
    }
}

}  // namespace
