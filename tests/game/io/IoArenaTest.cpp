// The io arena through the game: entry from the hub marker, the spawning routine and its rules, kills and
// the io score, the hero's death with the revive and result panels and what they pay, the boosters, the
// way back to the hub, and the start situation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerManager.h"
#include "combat/PlayerStats.h"
#include "combat/enemy/EnemyManager.h"
#include "content/arenas/ArenaMapBuilder.h"
#include "content/characters/BotTemplate.h"
#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "core/UIController.h"
#include "core/Util.h"
#include "core/ui/MapInfo.h"
#include "core/ui/TriggerOpenUI.h"
#include "modes/common/UIRevive.h"
#include "modes/io/IoController.h"
#include "modes/io/UiEndIo.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"
#include "tests/game/io/IoFixture.h"
#include "tests/game/leaderboard/RankingsFixture.h"

namespace {

// Runs whole fights through the same panels a player taps. Tests that need a certain number of
// kills use Kill in place of real punches, and those that go through several situations boot a new
// game for each.
class IoArenaTest : public IoFixture {
protected:
    static Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
    bool Logged(const std::string& name) {
        // Searches the events of the whole run, so a hit says that the event was sent at some
        // time, not when or how often.
        for (const AnalyticsEvent& e : game->analytics().events)
            if (e.name == name) return true;
        return false;
    }
    bool InHub() { return GameManager::i->currentMiniGame == CurrentMiniGame::None; }
    size_t Interstitials() {
        size_t n = 0;
        for (const auto& show : game->ads().shows())
            if (show.format == AdFormat::Interstitial) ++n;
        return n;
    }
    // Kills `count` of the map's live bots by the hero.
    void Kill(int count) {
        // Dead bots are passed over, as they stay on the map until they come back. If the live
        // ones do not suffice, the assertion below fails, but it leaves only this helper and the
        // calling test goes on.
        for (EnemyManager* bot : Bots()) {
            if (count == 0) break;
            if (bot->characterCombatManager->isDead) continue;
            KillByHero(bot);
            --count;
        }
        ASSERT_EQ(count, 0) << "not enough live bots";
        // Lets the game take in the kills before the caller reads the score, the texts or the
        // saved values.
        game->StepFrames(2);
    }
};

TEST_F(IoArenaTest, FromTheMarkerTheHeroFightsDiesDeclinesAndIsPaidBackInTheHub) {
    Boot();
    Plan({{3, 1, 1, 0, 0}});
    // Money and score are noted before the fight, since the checks at the end compare what was
    // added.
    const double money = GameManager::money();
    const int score = IoController::ScoreIO();
    GameObject* marker = game->world().Find("Hub/Markers/IO");
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(marker->activeSelf()) << "the io marker is active";
    hero()->Teleport(marker->transform()->position());
    game->Step(0.5f);
    ASSERT_TRUE(Shown(std::string(kEntry) + "FightBtn"));
    EXPECT_EQ(game->TextAt(std::string(kEntry) + "TxtNameMap"), "工厂");
    ASSERT_TRUE(game->Tap(std::string(kEntry) + "Maps/Map2"));
    game->Step(0.5f);
    EXPECT_EQ(game->TextAt(std::string(kEntry) + "TxtNameMap"), "草原") << "the carousel follows the toggle";
    ASSERT_TRUE(game->Tap(std::string(kEntry) + "FightBtn"));
    // Leaves time for the change of map, which happens behind a cover, before the new map is
    // looked up.
    game->Step(2.1f);
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(map()->gameObject()->name(), "MapGrassland");
    EXPECT_TRUE(Logged("io_enter"));
    EXPECT_TRUE(Shown(std::string(kDisplay) + "UiIo"));
    EXPECT_EQ(game->TextAt(std::string(kDisplay) + "UiIo/KillTotal"), "0");
    ASSERT_TRUE(game->Tap(std::string(kBooster) + "BtnNoTks"));

    // The hero fights for real: bots come at it and fall to its punches.
    PlayerManager* h = hero();
    // One blow of this hero fells a bot, while its own hit points outlast the 40 s allowed below,
    // so the test does not hang on the course of the fight.
    h->characterStats->baseStats.damageTotal = 1e6;
    h->characterStats->baseStats.hpBase = h->characterStats->baseStats.hpMax = 1e7;
    h->characterStats->baseStats.hpCurrent = 1e7;
    // Steps whole seconds and may therefore end with more than two kills, which is why the checks
    // use the number counted and not a fixed 2.
    for (int second = 0; second < 40 && io()->TotalKill < 2; ++second)
        game->Step(1.0f);
    const int kills = io()->TotalKill;
    ASSERT_GE(kills, 2) << "the hero's own punches killed bots";
    EXPECT_EQ(game->TextAt(std::string(kDisplay) + "UiIo/KillTotal"), std::to_string(kills));
    const double paidInFight = GameManager::money() - money;
    EXPECT_DOUBLE_EQ(paidInFight, io()->totalRewardMoney) << "each kill pays on the spot";

    HeroDies();
    EXPECT_TRUE(Logged("io_die"));
    ASSERT_TRUE(Shown(std::string(kRevive) + "NoTksBtn"));
    ASSERT_TRUE(game->Tap(std::string(kRevive) + "NoTksBtn"));
    ASSERT_TRUE(Shown(std::string(kResult) + "NotksBtn"));
    // Compared with the count as it is now and not with the one noted above, because another bot
    // may have fallen before the hero died.
    EXPECT_EQ(game->TextAt(std::string(kResult) + "TotalKillText"), std::to_string(io()->TotalKill));
    EXPECT_EQ(game->TextAt(std::string(kResult) + "MoneyText"), "+" + Util::Convert(io()->totalRewardMoney));
    // Copied before the panel is closed, because the way back to the hub ends the fight these
    // totals belong to.
    const double fightMoney = io()->totalRewardMoney;
    const int fightKills = io()->TotalKill;
    ASSERT_TRUE(game->Tap(std::string(kResult) + "NotksBtn"));
    game->Step(2.0f);
    ASSERT_TRUE(InHub());
    EXPECT_FALSE(io()->currentMap);
    EXPECT_LT(Vector3::Distance(hero()->transform()->position(), GameManager::i->posIO), 5.0f);
    EXPECT_FALSE(hero()->characterCombatManager->isDead);
    // With two kills at level 0, worth 80 each, 160 is paid during the fight and 160 again on
    // leaving, 320 in all.
    EXPECT_DOUBLE_EQ(GameManager::money() - money, 2 * fightMoney) << "paid during the fight and once more";
    EXPECT_DOUBLE_EQ(std::stod(game->SavedString(SavedKeys::Money, "0")), GameManager::money()) << "saved";
    // Only the money is paid twice. The kills went into the score as they happened and must not be
    // added again on the way out.
    EXPECT_EQ(game->SavedInt(SavedKeys::ScoreIO), score + fightKills);
    EXPECT_FALSE(Shown(std::string(kEntry) + "FightBtn")) << "back in front of the marker, not on it";
}

TEST_F(IoArenaTest, APlanSpawnsItsLastEntryFirstAndKeepsItsDistances) {
    Boot();
    Plan({{3, 1, 1, 0, 0}, {2, 21, 21, 0, 0}});  // A: 3 bots, B: 2 bots
    // Goes straight to the controller without the entry panel, so that the frames in which bots
    // appear can be watched from the start.
    io()->SpawnMap(hero(), 0);
    game->Step(0.6f);  // covered: the map is built and the routine runs
    ASSERT_NE(map(), nullptr);
    std::vector<EnemyManager*> order;
    // Looks at the map once a frame and adds the bots it has not seen yet, so the list keeps the
    // order of spawning. 600 frames are the limit if the plan is not fulfilled.
    for (int frame = 0; frame < 600 && order.size() < 5; ++frame) {
        for (EnemyManager* bot : Bots()) {
            if (std::find(order.begin(), order.end(), bot) != order.end()) continue;
            SCOPED_TRACE(order.size());
            const Vector3 at = Flat(bot->transform()->position());
            EXPECT_GE(Vector3::Distance(at, Flat(Center())), IoController::kNoSpawnNearCenter - 1.0f);
            // A new bot must keep its distance from the one spawned just before it. Its distance
            // to older ones is not checked.
            if (!order.empty()) {
                EXPECT_GE(Vector3::Distance(at, Flat(order.back()->transform()->position())),
                          IoController::kSpawnSpacing - 1.0f);
            }
            order.push_back(bot);
        }
        game->StepFrames(1);
    }
    // The first two bots must be from the second entry, with a lowest level of 21, and the other
    // three from the first entry, with 1.
    ASSERT_EQ(order.size(), 5u);
    for (size_t k = 0; k < order.size(); ++k)
        EXPECT_EQ(order[k]->info.minLevel, k < 2 ? 21 : 1) << "bot " << k;
    game->Step(1.0f);
    EXPECT_EQ(Bots().size(), 5u) << "the plan's total and no more";
}

TEST_F(IoArenaTest, AMapWithoutGroundFarFromItsCentreSpawnsNothingAndNeverHangs) {
    Boot();
    Plan({{3, 1, 1, 0, 0}});
    // Swaps the map before the arena is entered, because the fight is built from whatever this
    // list holds then.
    io()->mapMiniGame[0] = ArenaMapBuilder::Flat({"TinySpawn", 1500, 150});
    EnterFighting(0);
    game->Step(11.0f);
    EXPECT_TRUE(Bots().empty());
    EXPECT_TRUE(game->log().Contains("[io] map 'TinySpawn': 600 spawn samples in a row", LogLevel::Warning));
    // A respawn point on such a map is found within the frame, by the centre.
    PlayerManager* h = hero();
    // The hero is marked as dead by hand, so that the check below can show that finding a spawn
    // point also revives.
    h->characterCombatManager->isDead = true;
    const Vector3 point = io()->FindSpawnPos(*h->characterCombatManager);
    EXPECT_FALSE(h->characterCombatManager->isDead) << "revived";
    // With no walkable point 200 from the centre, the search settles for one close to the centre,
    // and the log says so.
    EXPECT_LT(Vector3::Distance(Flat(point), Flat(Center())), 60.0f);
    EXPECT_TRUE(game->log().Contains("no walkable point 200 from the centre", LogLevel::Warning));
}

TEST_F(IoArenaTest, BotLevelsFollowTheHerosMeanLessonLevel) {
    Boot();
    struct Case {
        Attribute hero;
        int minLvl, maxLvl;
        int minLevel, maxLevel;
    };
    const Case cases[] = {
        {{0, 0, 0}, 1, 4, 1, 4},
        {{10, 11, 13}, 5, 8, 14, 17},  // mean 11, offset floor(9.9) = 9
        {{100, 100, 101}, 1, 4, 91, 94},
    };
    EnterWaiting(0);
    GameObject* go = game->world().Instantiate(BotTemplate::Get(), Center() + Vector3(500, 0, 0),
                                               Quaternion::identity(), map()->botHolder);
    auto* bot = go->GetComponent<EnemyManager>();
    for (const Case& c : cases) {
        // Changes the hero's lessons directly on its stats, so a single bot in a single arena
        // serves all the rows.
        hero()->playerStats->attribute = c.hero;
        Plan({{1, c.minLvl, c.maxLvl, 0, 0}});
        // The offset is nine tenths of the hero's mean lesson level, with both the mean and the
        // offset rounded down. For 100, 100 and 101 the mean is 100 and the offset 90, so the
        // range 1..4 becomes 91..94.
        io()->SetDataEnemy(*bot, 0);
        EXPECT_EQ(bot->info.minLevel, c.minLevel);
        EXPECT_EQ(bot->info.maxLevel, c.maxLevel);
    }
}

TEST_F(IoArenaTest, EveryKillRaisesTheIoScoreAtOnceEvenWithoutTheAdvert) {
    Boot();
    // Begins at 40, so the result of 43 shows that kills add to the saved score and do not replace
    // it.
    PlayerPrefs::SetInt(SavedKeys::ScoreIO, 40);
    Plan({{4, 1, 1, 0, 0}});
    EnterFighting(1);
    ASSERT_TRUE(WaitForBots(4));
    Kill(3);
    // Read while the fight is still on: the score must be saved with each kill and not wait for
    // the result panel.
    EXPECT_EQ(game->SavedInt(SavedKeys::ScoreIO), 43);
    EXPECT_EQ(io()->TotalKill, 3);
    EXPECT_EQ(game->TextAt(std::string(kDisplay) + "UiIo/KillTotal"), "3");
    HeroDies();
    ASSERT_TRUE(game->Tap(std::string(kRevive) + "NoTksBtn"));
    ASSERT_TRUE(game->Tap(std::string(kResult) + "NotksBtn"));
    game->Step(2.0f);
    EXPECT_TRUE(InHub());
    // Still 43 after declining the advert and returning, so leaving adds nothing more.
    EXPECT_EQ(game->SavedInt(SavedKeys::ScoreIO), 43);
}

// Twenty kills in two bursts (the second as the fallen bots come back): the rankings end on the last score
// even though each burst raises it faster than a push is answered.
TEST_F(IoArenaTest, TwentyKillsReachTheRankingsWithTheFinalScore) {
    Boot();
    // Waits for the rankings to come to rest first, so that pushes from the start of the game do
    // not mix with those of the kills.
    ASSERT_TRUE(rankings::Settled(*game));
    Plan({{10, 1, 1, 0, 0}});
    EnterFighting(0);
    ASSERT_TRUE(WaitForBots(10));
    Kill(10);
    RunGame(4.5);  // a fallen bot comes back 4 s later
    // Needs all ten bots alive again. If one were still down, Kill would report that there are not
    // enough.
    Kill(10);
    EXPECT_EQ(io()->TotalKill, 20);
    // Asks for the stored score only when the pushes are through, since before that an earlier
    // value could still be the one held.
    ASSERT_TRUE(rankings::PushesDone(*game));
    auto own = game->leaderboard().GetPlayerScoreAsync("IO").get();
    ASSERT_TRUE(own.ok());
    ASSERT_TRUE(*own.value);
    // The score is kept in two forms, as a number and as text inside the metadata, and both must
    // hold the final value.
    EXPECT_EQ((*own.value)->score, 20.0);
    ASSERT_TRUE((*own.value)->metadata);
    EXPECT_EQ(UserMetadata::Parse((*own.value)->metadata)->scoreIO, "20");
}

TEST_F(IoArenaTest, ASavedIoScoreThatIsNoWholeNumberCountsFromZero) {
    Boot();
    // Stores text under a key that is otherwise read as a whole number. The bad value counts as 0,
    // and the next kill writes a proper 1 over it.
    PlayerPrefs::SetString(SavedKeys::ScoreIO, "many");
    EXPECT_EQ(IoController::ScoreIO(), 0);
    EXPECT_TRUE(
        game->log().Contains("[io] saved \"ScoreIO\" is not a whole number; read as 0", LogLevel::Error));
    Plan({{1, 1, 1, 0, 0}});
    EnterFighting(0);
    ASSERT_TRUE(WaitForBots(1));
    Kill(1);
    EXPECT_EQ(game->SavedInt(SavedKeys::ScoreIO), 1);
}

// Dying: the revive panel's countdown, and the ways out of the fight with what each pays.
TEST_F(IoArenaTest, TheReviveCountdownRunsOutIntoTheHubWithoutKills) {
    Boot();
    Plan({{2, 1, 1, 0, 0}});
    EnterFighting(0);
    const double money = GameManager::money();
    const size_t inters = Interstitials();
    HeroDies();
    ASSERT_TRUE(Shown(std::string(kRevive) + "CdRevive"));
    EXPECT_EQ(game->TextAt(std::string(kRevive) + "CdRevive"), "9s");
    // Stops 0.1 s before the countdown of 9.05 s is over, where the whole seconds left are 0 but
    // the panel is still up.
    game->Step(9.05f - 0.1f);
    EXPECT_EQ(game->TextAt(std::string(kRevive) + "CdRevive"), "0s") << "the last second";
    game->Step(1.0f);
    EXPECT_FALSE(Shown(std::string(kRevive) + "CdRevive"));
    // The hub is checked a little after the panel has closed, to leave time for the way back.
    game->Step(0.6f);
    EXPECT_FALSE(Shown(std::string(kResult) + "AdsBtn")) << "no kills: no result panel";
    EXPECT_TRUE(InHub());
    EXPECT_EQ(Interstitials(), inters) << "and no interstitial";
    EXPECT_DOUBLE_EQ(GameManager::money(), money);
}

TEST_F(IoArenaTest, TheResultPaysOnceMoreAndFourTimesAfterTheAdvert) {
    struct Case {
        const char* name;
        const char* button;
        // How many times the fight's money is paid on top of what was paid during it: four after
        // the advert, which makes five in all, and one without it.
        double times;
        const char* placement;
    };
    const Case cases[] = {{"advert", "AdsBtn", 4, "rv_x5_io"}, {"no thanks", "NotksBtn", 1, "inter_io"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot();
        Plan({{3, 1, 1, 0, 0}});  // level 0: 80 money and 5 experience a kill
        EnterFighting(2);
        ASSERT_TRUE(WaitForBots(3));
        Kill(2);
        // Read after the two kills have paid, so the difference at the end is the result panel's
        // payment alone: 640 with the advert, 160 without.
        const double money = GameManager::money();
        HeroDies();
        ASSERT_TRUE(game->Tap(std::string(kRevive) + "NoTksBtn"));
        ASSERT_TRUE(Shown(std::string(kResult) + "AdsBtn"));
        EXPECT_EQ(game->TextAt(std::string(kResult) + "MoneyText"), "+" + Util::Convert(160.0));
        EXPECT_EQ(game->TextAt(std::string(kResult) + "ExpText"), "+" + Util::Convert(10.0));
        // Clears the wait between interstitials, because the case without the advert expects one
        // to be shown when its button is tapped.
        AdManager::instance->currentTimeInterBtn = 0;
        ASSERT_TRUE(game->Tap(std::string(kResult) + c.button));
        EXPECT_EQ(io()->uiEndIo->moneyText->text, "+" + Util::Convert(160 * c.times));
        EXPECT_EQ(io()->uiEndIo->expText->text, "+" + Util::Convert(10 * c.times));
        EXPECT_EQ(game->ads().shows().back().placement, c.placement);
        game->Step(2.0f);
        EXPECT_TRUE(InHub());
        EXPECT_DOUBLE_EQ(GameManager::money() - money, 160 * c.times);
        // Ends this game before the next row boots its own, so that kills and money do not carry
        // over.
        game.reset();
    }
}

TEST_F(IoArenaTest, ARevivedHeroFightsOnWithItsKillsFromASpawnPoint) {
    Boot();
    Plan({{3, 1, 1, 0, 0}});
    EnterFighting(0);
    ASSERT_TRUE(WaitForBots(3));
    Kill(1);
    HeroDies();
    ASSERT_TRUE(game->Tap(std::string(kRevive) + "ReviveBtn"));
    EXPECT_EQ(game->ads().shows().back().placement, "rv_reviveIO");
    PlayerManager* h = hero();
    EXPECT_FALSE(h->characterCombatManager->isDead);
    EXPECT_DOUBLE_EQ(h->characterStats->baseStats.hpCurrent, h->characterStats->baseStats.hpMax);
    // A revived hero is put at the same least distance from the centre as a bot that comes back.
    // The one unit allowed is for rounding.
    EXPECT_GE(Vector3::Distance(Flat(h->transform()->position()), Flat(Center())),
              IoController::kRespawnFromCenter - 1.0f);
    EXPECT_EQ(io()->TotalKill, 1) << "the same fight goes on";
    EXPECT_FALSE(InHub());
}

TEST_F(IoArenaTest, BoostersLastForTheFightAndAreGoneInTheHub) {
    struct Case {
        const char* button;
        // A pointer to the member the booster raises, so one loop can read and compare a different
        // stat for each button.
        double BaseStats::*stat;
        double times;
    };
    const Case cases[] = {{"BtnAtkBooster", &BaseStats::damageTotal, 2},
                          {"BtnPowerBooster", &BaseStats::magicDamageTotal, 2},
                          {"BtnHpBooster", &BaseStats::hpMax, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Boot();
        Plan({});
        BaseStats& stats = hero()->characterStats->baseStats;
        // Noted before the arena is entered, as this is the value the hero must have again in the
        // hub.
        const double before = stats.*c.stat;
        EnterWaiting(0);
        // Below full on purpose: at full health, a booster that simply refilled the hit points
        // would look the same as one that keeps their share.
        stats.hpCurrent = 0.6 * stats.hpMax;  // 300 of 500
        const double hpMax = stats.hpMax;
        ASSERT_TRUE(game->Tap(std::string(kBooster) + c.button));
        // Taking a booster starts the fight too, just as declining one does.
        EXPECT_EQ(io()->statusMiniGame, StatusMiniGame::Started);
        EXPECT_FALSE(Shown(std::string(kBooster) + "BtnNoTks"));
        EXPECT_DOUBLE_EQ(stats.*c.stat, before * c.times);
        if (c.stat == &BaseStats::hpMax) {
            // 300 of 500 must become 600 of 1000. A booster that raised just the maximum would
            // leave 300.
            EXPECT_NEAR(stats.hpCurrent, 0.6 * 2 * hpMax, 1e-3) << "the share kept";
        }
        io()->ExitMap(hero());
        game->Step(2.0f);
        ASSERT_TRUE(InHub());
        // The stats are fetched through the hero again, and the doubled value must be back at what
        // it was before the fight.
        EXPECT_DOUBLE_EQ(hero()->characterStats->baseStats.*c.stat, before);
        game.reset();
    }
}

TEST_F(IoArenaTest, ATeleportOffAMarkerIsAnExit) {
    Boot();
    GameObject* marker = game->world().Find("Hub/Markers/IO");
    auto* trigger = marker->GetComponent<TriggerOpenUI>();
    hero()->Teleport(marker->transform()->position());
    game->Step(0.5f);
    ASSERT_TRUE(Shown(std::string(kEntry) + "FightBtn"));
    // One jump of 800 units, with no frame in between in which the hero could be seen walking off
    // the circle.
    hero()->Teleport(marker->transform()->position() + Vector3(0, 0, -800));
    game->Step(0.3f);
    EXPECT_FALSE(Shown(std::string(kEntry) + "FightBtn")) << "the exit hides the panel, as a walk out does";
    EXPECT_FALSE(trigger->enter);
    EXPECT_EQ(trigger->circle->color, trigger->origincircleColor);
    // And back on it, the panel opens again.
    hero()->Teleport(marker->transform()->position());
    game->Step(0.5f);
    EXPECT_TRUE(Shown(std::string(kEntry) + "FightBtn"));
}

TEST_F(IoArenaTest, TheStartSituationDropsTheHeroIntoEachMapWithTheFightStarted) {
    const char* names[] = {"MapFactory", "MapShip", "MapGrassland"};
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(m);
        Boot("io:" + std::to_string(m));
        game->Step(2.5f);
        ASSERT_NE(map(), nullptr);
        EXPECT_EQ(map()->gameObject()->name(), names[m]);
        EXPECT_EQ(io()->statusMiniGame, StatusMiniGame::Started);
        EXPECT_TRUE(game->game().startError().empty());
        // Bots appear one after another, so after 2.5 s the test asks for at least five and not
        // for the plan's full number.
        EXPECT_GE(Bots().size(), 5u) << "the plan's bots are coming";
        game.reset();
    }
}

TEST_F(IoArenaTest, ThePanelStartSituationsOpenTheirPanels) {
    struct Case {
        const char* start;
        std::string shown;  // a button of the panel that must be up
        // The situations that show the revive or result panel come with three kills already made,
        // the other two with none.
        int kills;
    };
    const Case cases[] = {{"ioentry", std::string(kEntry) + "FightBtn", 0},
                          {"iobooster:1", std::string(kBooster) + "BtnNoTks", 0},
                          {"iorevive:0", std::string(kRevive) + "ReviveBtn", 3},
                          {"ioresult:2", std::string(kResult) + "AdsBtn", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        Boot(c.start);
        game->Step(9.0f);
        EXPECT_TRUE(game->game().startError().empty());
        EXPECT_TRUE(Shown(c.shown));
        EXPECT_EQ(io()->TotalKill, c.kills);
        // The kill text is on the result panel, so it is read only in the case that opens that
        // panel.
        if (Shown(std::string(kResult) + "AdsBtn")) {
            EXPECT_EQ(game->TextAt(std::string(kResult) + "TotalKillText"), "3");
        }
        game.reset();
    }
}

}  // namespace
