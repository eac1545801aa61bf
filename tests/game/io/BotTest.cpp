// The arena bots in the io arena: what a level roll makes of a bot, the wait for the fight to start, the
// fighting between bots and against the hero, and the way back after a death.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "combat/CharacterCanvas.h"
#include "combat/CharacterCombatManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerCombatManager.h"
#include "combat/PlayerManager.h"
#include "combat/ToggleRagdoll.h"
#include "combat/enemy/EnemyCombatManager.h"
#include "combat/enemy/EnemyManager.h"
#include "combat/enemy/EnemySkinManager.h"
#include "combat/enemy/InfoBG.h"
#include "combat/skins/SkinController.h"
#include "content/characters/BotTemplate.h"
#include "core/data/DataController.h"
#include "core/ui/MapInfo.h"
#include "modes/io/IoController.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/Text.h"
#include "tests/game/io/IoFixture.h"

namespace {

// Tests boot the game, set a spawn plan and then enter a map. An empty plan keeps the spawning
// routine from adding bots, so a test can place its own with PlaceBot. The first number of a plan
// entry is the count of bots, the next two are their level range.
class BotTest : public IoFixture {
protected:
    // A bot of the template on the current map, `offset` from its centre, started.
    EnemyManager* PlaceBot(Vector3 offset, int minLevel = 1, int maxLevel = 1) {
        GameObject* go = game->world().Instantiate(BotTemplate::Get(), Center() + offset,
                                                   Quaternion::identity(), map()->botHolder);
        auto* bot = go->GetComponent<EnemyManager>();
        // The range is written before any frame has run, so it is in place by the time the bot
        // starts during the two frames below.
        bot->info.minLevel = minLevel;
        bot->info.maxLevel = maxLevel;
        game->StepFrames(2);
        return bot;
    }
    // Drops the height, so that distances are measured along the ground and a body's rise or fall
    // does not count.
    static Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
    static double Hp(CharacterManager* c) { return c->characterStats->baseStats.hpCurrent; }
    static bool Dead(CharacterManager* c) { return c->characterCombatManager->isDead; }
    static std::string State(CharacterManager* c) {
        // During a transition the state being entered is the one reported, so a punch counts from
        // the start of its blend. A state other than the five punches gives an empty string.
        const AnimatorStateInfo info = c->anim->IsInTransition(0) ? c->anim->GetNextAnimatorStateInfo(0)
                                                                  : c->anim->GetCurrentAnimatorStateInfo(0);
        for (const char* name : {"Punch1", "Punch2", "Punch3", "Punch4", "PowerPunch"})
            if (info.IsName(name)) return name;
        return {};
    }
};

TEST_F(BotTest, ALevelRollMakesTheBotsLevelLookHandStatsAndRewards) {
    Boot();
    Plan({});
    EnterWaiting(0);
    // The number of rows in the lesson table is the upper limit of a level: the highest valid one
    // is rows - 1.
    const int rows = static_cast<int>(DataController::i->dataLevel.Arms.size());
    struct Case {
        int minLevel, maxLevel;
        // A range counts from 1 and a level from 0, so the range 101..201 gives the levels
        // 100..200.
        int lowest, highest;  // levels rolled
    };
    const Case cases[] = {
        {1, 1, 0, 0},
        {101, 201, 100, 200},
        {5, 3, 4, 4},                                // an upside-down range rolls its low end
        {-7, -2, 0, 0},                              // below the lesson table: clamped
        {rows + 50, rows + 90, rows - 1, rows - 1},  // above it
    };
    EnemyManager* bot = PlaceBot({600, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "range " << c.minLevel << ".." << c.maxLevel);
        bot->info.minLevel = c.minLevel;
        bot->info.maxLevel = c.maxLevel;
        std::set<int> levels;
        // One bot is rolled again and again, so each LoadData has to replace what the roll before
        // left behind, the hit points included.
        for (int roll = 0; roll < 100; ++roll) {
            bot->LoadData();
            const int level = bot->level;
            levels.insert(level);
            const Attribute& a = bot->characterStats->attribute;
            ASSERT_TRUE(a.levelArms == level && a.levelMagic == level && a.levelBody == level);
            // Whole hundreds only: level 150 gives 1, and with it the hands for 1 and 1 * 5 + 5 =
            // 10 experience.
            ASSERT_EQ(bot->levelCurrent, level / 100);
            ASSERT_EQ(bot->enemySkin->idHands, SkinController::i()->FindInfoHands(bot->levelCurrent));
            ASSERT_EQ(bot->info.rewardExpOnKill, bot->levelCurrent * 5 + 5);
            // The money is 80 * 1.025^level. The formula is worked out in float and widened at the
            // end, because the comparison is exact and a calculation in double would differ in the
            // last digits.
            ASSERT_EQ(bot->info.rewardMoneyOnKill,
                      static_cast<double>(std::pow(1.025f, static_cast<float>(level)) * 80.0f));
            // The expected stats come from the bot's own attributes and hands, both checked just
            // above, so a mismatch points at how LoadData applies them.
            const BaseStats expected = DataController::i->CheckAttribue(a, bot->enemySkin->idHands);
            ASSERT_DOUBLE_EQ(bot->characterStats->baseStats.damageTotal, expected.damageTotal);
            ASSERT_DOUBLE_EQ(bot->characterStats->baseStats.hpCurrent, expected.hpMax) << "full hit points";
        }
        // Both ends included, and the rolls spread over the whole range.
        const int slack = (c.highest - c.lowest) / 10;
        // For 100..200 the slack is 10, so the lowest roll must lie in 100..110 and the highest in
        // 190..200. With even rolls the chance that 100 of them miss one of these ends is about
        // one in 100,000. A range of a single level has no slack and must be hit exactly.
        EXPECT_GE(*levels.begin(), c.lowest);
        EXPECT_LE(*levels.begin(), c.lowest + slack);
        EXPECT_LE(*levels.rbegin(), c.highest);
        EXPECT_GE(*levels.rbegin(), c.highest - slack);
    }
    // The rewards of levels 0 and 100.
    bot->info.minLevel = bot->info.maxLevel = 1;
    bot->LoadData();
    EXPECT_EQ(bot->info.rewardExpOnKill, 5);
    EXPECT_DOUBLE_EQ(bot->info.rewardMoneyOnKill, 80);
    bot->info.minLevel = bot->info.maxLevel = 101;
    bot->LoadData();
    EXPECT_EQ(bot->levelCurrent, 1);
    EXPECT_EQ(bot->info.rewardExpOnKill, 10);
    // 1.025^100 is about 11.814, and 80 times that is about 945.1. The tolerance covers the
    // rounding of the float calculation.
    EXPECT_NEAR(bot->info.rewardMoneyOnKill, 945.1, 0.05);
}

TEST_F(BotTest, BotsStandStillWhileTheArenaWaitsAndFightOnceItStarts) {
    Boot();
    Plan({{4, 1, 1, 0, 0}});
    EnterWaiting(0);
    ASSERT_TRUE(WaitForBots(4));
    // Gives the freshly spawned bots time to settle, so that dropping into place is not taken for
    // movement.
    game->Step(0.5f);
    std::vector<Vector3> before;
    for (EnemyManager* bot : Bots())
        before.push_back(Flat(bot->transform()->position()));
    game->Step(3.0f);
    // Read once more and matched to the noted positions by index, which relies on Bots() keeping
    // its order while nobody is added or removed.
    const std::vector<EnemyManager*> bots = Bots();
    for (size_t k = 0; k < bots.size(); ++k) {
        EXPECT_LT(Vector3::Distance(Flat(bots[k]->transform()->position()), before[k]), 1.0f);
        EXPECT_EQ(bots[k]->currentState, bots[k]->idle.get());
        EXPECT_FALSE(bots[k]->enemyCombatManager->currentTarget) << "not even looking for a target";
    }
    // Declining the booster is what starts the fight here.
    ASSERT_TRUE(game->Tap(std::string(kBooster) + "BtnNoTks"));
    game->Step(1.5f);
    // Takes the farthest distance covered by any of the bots, so a bot that already has a target
    // beside it and hardly moves does not fail the test.
    float moved = 0;
    for (size_t k = 0; k < bots.size(); ++k)
        moved = std::max(moved, Vector3::Distance(Flat(bots[k]->transform()->position()), before[k]));
    EXPECT_GT(moved, 150.0f) << "the fight started and they walk to their targets";
}

TEST_F(BotTest, TwoBotsFightEachOtherWithNoHeroNear) {
    Boot();
    Plan({{2, 1, 1, 0, 0}});
    EnterFighting(0);
    ASSERT_TRUE(WaitForBots(2));
    std::vector<EnemyManager*> bots = Bots();
    // Far from the hero, near each other.
    bots[0]->Teleport(Center() + Vector3(900, 0, 900));
    // The two stand about 224 units apart, while the hero is more than 2,600 away, so each has the
    // other as its nearest fighter.
    bots[1]->Teleport(Center() + Vector3(1100, 0, 1000));
    hero()->Teleport(Center() + Vector3(-1000, 0, -1000));
    const double hp0 = Hp(bots[0]), hp1 = Hp(bots[1]);
    // Until each has landed a blow on the other (their tenth blow is a power punch that floors the other,
    // who is then no target until it stands).
    const auto hitEachOther = [&] {
        // Each bot remembers who last struck it, so both blows are proved only when both records
        // point across.
        return bots[0]->characterCombatManager->lastCharAttack.get() == bots[1] &&
               bots[1]->characterCombatManager->lastCharAttack.get() == bots[0];
    };
    // Runs in slices of 0.1 s for 6 s at most and stops at the first slice in which both have been
    // hit. If that does not happen, the checks below report it.
    for (float t = 0; t < 6.0f && !hitEachOther(); t += 0.1f)
        game->Step(0.1f);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(bots[k]->enemyCombatManager->currentTarget.get(), bots[1 - k]) << "the nearest fighter";
        EXPECT_EQ(bots[k]->characterCombatManager->lastCharAttack.get(), bots[1 - k]);
    }
    // A bot counts as harmed when it has lost hit points or is dead, so a fight that ends early
    // passes too.
    EXPECT_TRUE(Hp(bots[0]) < hp0 || Dead(bots[0]));
    EXPECT_TRUE(Hp(bots[1]) < hp1 || Dead(bots[1]));
    // They began about 224 apart, so they must have closed in.
    EXPECT_LT(
        Vector3::Distance(Flat(bots[0]->transform()->position()), Flat(bots[1]->transform()->position())),
        150.0f);
}

TEST_F(BotTest, ASearchNamesTheNearestStandingFighterItsSphereTouches) {
    Boot();
    Plan({});
    EnterWaiting(0);  // nobody searches by himself: each search below is the test's
    std::vector<EnemyManager*> bots;
    // Bot 0 does the searching and bots 1 to 3 are the candidates that the cases arrange around
    // it.
    for (int k = 0; k < 4; ++k)
        bots.push_back(PlaceBot({600.0f + 200.0f * k, 0, 600}));
    PlayerManager* player = hero();
    const Vector3 here = Center();
    // Out of every sphere below, and no step runs before the searches.
    const Vector3 away = here + Vector3(0, 30000, 0);
    enum class Is { Standing, Stunned, Dead, ControllerOff };
    struct Other {
        float distance;  // from the searcher, on the same floor
        Is is;
    };
    struct Case {
        const char* what;
        float radius;
        std::vector<Other> others;  // bots 1..3
        // The searcher finds its own capsule too. With one fallen fighter in reach two are found,
        // and the target held is kept although nobody stands. With nobody else in reach it finds
        // just itself, and the target is dropped.
        int expected;               // a bot's index; -1 none; -2 the target held before (the hero)
    };
    // The capsules are 30 units round, their segments start 31 units above the feet.
    const Case cases[] = {
        {"the nearest standing one, past nearer fallen ones",
         10000,
         {{500, Is::Standing}, {200, Is::Stunned}, {100, Is::Dead}},
         1},
        {"the nearer of two standing ones", 10000, {{900, Is::Standing}, {700, Is::Standing}}, 2},
        {"two or more found, none standing: the target held stays",
         10000,
         {{300, Is::Stunned}, {400, Is::Dead}},
         -2},
        {"only itself found (the other's controller is off): the target is dropped",
         10000,
         {{300, Is::ControllerOff}},
         -1},
        {"a capsule reaching into the sphere counts although its feet are outside",
         380,
         {{400, Is::Standing}, {200, Is::Stunned}},
         1},
        {"a capsule just outside is not found; the stunned one inside keeps the target held",
         360,
         {{400, Is::Standing}, {200, Is::Stunned}},
         -2},
        {"a capsule just outside, nobody else inside: the target is dropped", 360, {{400, Is::Standing}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->Teleport(away);
        // Undoes the case before: every bot goes out of reach, spaced 300 apart, with its flags
        // cleared and its controller on. A bot that the case does not mention therefore plays no
        // part in it.
        for (size_t k = 0; k < bots.size(); ++k) {
            EnemyManager* bot = bots[k];
            bot->Teleport(away + Vector3(300.0f * static_cast<float>(k), 0, 0));
            bot->characterCombatManager->stunned = false;
            bot->characterCombatManager->isDead = false;
            bot->characterController->SetEnabled(true);
        }
        bots[0]->Teleport(here);
        for (size_t k = 0; k < c.others.size(); ++k) {
            EnemyManager* other = bots[k + 1];
            other->Teleport(here + Vector3(c.others[k].distance, 0, 0));
            other->characterCombatManager->stunned = c.others[k].is == Is::Stunned;
            other->characterCombatManager->isDead = c.others[k].is == Is::Dead;
            // Switched off after the teleport, not before, because a teleport makes the fighter's
            // collider join the world again.
            if (c.others[k].is == Is::ControllerOff) other->characterController->SetEnabled(false);
        }
        EnemyCombatManager* search = bots[0]->enemyCombatManager;
        // Worked out for a bot 400 away: the nearest end of its segment is 31 up, so sqrt(400^2 +
        // 31^2) = 401.2 units off, and its surface is 30 nearer, at 371.2. A radius of 380 reaches
        // it and one of 360 does not.
        search->detectionRadius = c.radius;
        // The hero is held as the target beforehand, though he is far out of reach. That tells a
        // target that was kept (the hero) from one that was dropped (null) or newly found (a bot).
        search->currentTarget = player;
        search->FindATarget(*bots[0]);
        const CharacterManager* expected = c.expected == -2 ? static_cast<CharacterManager*>(player)
                                           : c.expected < 0
                                               ? nullptr
                                               : static_cast<CharacterManager*>(bots[c.expected]);
        EXPECT_EQ(search->currentTarget.get(), expected);
    }
    // The last case may leave bots stunned, dead or without a controller, and the hero's search
    // below needs them standing.
    for (EnemyManager* bot : bots) {
        bot->characterCombatManager->stunned = bot->characterCombatManager->isDead = false;
        bot->characterController->SetEnabled(true);
    }

    // The hero's search takes the last standing fighter in the order the fighters' colliders joined the
    // world (a teleport rejoins), not the nearest.
    bots[0]->Teleport(away);
    player->Teleport(here);
    bots[1]->Teleport(here + Vector3(900, 0, 0));
    bots[2]->Teleport(here + Vector3(100, 0, 0));
    player->playerCombatManager->FindClosestTarget();
    EXPECT_EQ(player->playerCombatManager->currentTarget.get(), bots[2]);
    // The bot returns to the place it already had, and nothing changes but the order of joining.
    // It now comes last and is chosen at 900 units, although bot 2 stands at 100.
    bots[1]->Teleport(here + Vector3(900, 0, 0));
    player->playerCombatManager->FindClosestTarget();
    EXPECT_EQ(player->playerCombatManager->currentTarget.get(), bots[1]);
}

TEST_F(BotTest, APowerPunchLandsDoubleAndKnocksDownWhileAnOrdinaryPunchIsSeen) {
    Boot();
    Plan({{1, 1, 1, 0, 0}});
    EnterFighting(0);
    ASSERT_TRUE(WaitForBots(1));
    EnemyManager* bot = Bots()[0];
    PlayerManager* h = hero();
    // A hero that takes the blow and never hits back.
    h->characterStats->baseStats.hpBase = h->characterStats->baseStats.hpMax = 1e7;
    h->characterStats->baseStats.hpCurrent = 1e7;
    h->characterStats->baseStats.damageTotal = 0;
    bot->Teleport(h->transform()->position() + Vector3(0, 0, 200));
    BaseStats& power = bot->characterStats->baseStats;
    // A full meter makes the bot's next blow a power punch without waiting for it to charge.
    power.powerCurrent = power.powerMax;
    bot->characterStats->timeIncreasePower = Time::time();
    std::set<std::string> seen;
    double taken = 0;
    // Throws away the sounds heard so far, so that the list read at the end belongs to this fight.
    game->SoundsHeard();
    // Steps single frames, so that no animation state is missed, and stops on the first frame with
    // damage. Only one blow is measured that way; a second one would spoil the exact comparison
    // with twice the damage.
    for (int frame = 0; frame < 180 && taken == 0; ++frame) {
        game->StepFrames(1);
        seen.insert(State(bot));
        taken = 1e7 - Hp(h);
    }
    // The hero's hit points began at exactly 1e7, so the loss is the damage of the one blow:
    // double the bot's ordinary total.
    EXPECT_DOUBLE_EQ(taken, 2 * bot->characterStats->baseStats.damageTotal);
    EXPECT_TRUE(h->characterCombatManager->stunned) << "knocked down";
    EXPECT_FALSE(seen.count("PowerPunch")) << "the later request, an ordinary punch, is what plays";
    EXPECT_TRUE(seen.count("Punch1") || seen.count("Punch2")) << "the punch it is seen throwing";
    EXPECT_LT(power.powerCurrent, power.powerMax) << "the meter spent";
    const std::vector<std::string> heard = game->SoundsHeard();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "PunchPower"), heard.end()) << "it lands heavy";
    EXPECT_EQ(std::find(heard.begin(), heard.end(), "KnockDown"), heard.end()) << "the hero stands it";
}

TEST_F(BotTest, AFallenBotComesBackFourSecondsLaterWithANewLevelUnderTheSameTag) {
    Boot();
    Plan({{1, 1, 1, 0, 0}});
    EnterFighting(0);
    ASSERT_TRUE(WaitForBots(1));
    EnemyManager* bot = Bots()[0];
    game->Step(0.5f);
    const std::string name = BotTemplate::NameTag(*bot)->playerName->text;
    ASSERT_FALSE(name.empty());
    // The range its next roll draws from.
    bot->info.minLevel = bot->info.maxLevel = 51;
    // Damage equal to all the hit points left kills at once, whatever the level. No attacker is
    // passed, so nobody is credited with the kill.
    bot->characterCombatManager->TakeDamage(Hp(bot), Vector3::up(), nullptr, true);
    ASSERT_TRUE(Dead(bot));
    // Looks just before and just after the moment of revival: 0.2 s early the bot must still be
    // dead, and 0.4 s later, 0.2 s past the moment, it must be alive.
    game->Step(EnemyCombatManager::kReviveAfter - 0.2f);
    EXPECT_TRUE(Dead(bot));
    // Still the level of its first roll, from the range 1..1. The new range must not take effect
    // while the bot lies dead.
    EXPECT_EQ(bot->level, 0);
    game->Step(0.4f);
    ASSERT_FALSE(Dead(bot)) << "back in the fight";
    // The range 51..51 leaves a single outcome, level 50, so the random roll can be checked
    // exactly.
    EXPECT_EQ(bot->level, 50) << "a new roll";
    EXPECT_DOUBLE_EQ(Hp(bot), bot->characterStats->baseStats.hpMax) << "full stats";
    EXPECT_GE(Vector3::Distance(Flat(bot->transform()->position()), Flat(Center())),
              IoController::kRespawnFromCenter - 1.0f);
    EXPECT_TRUE(bot->characterSkin->toggleRagdoll->followPos->gameObject()->activeSelf())
        << "the body is shown";
    EXPECT_EQ(BotTemplate::NameTag(*bot)->playerName->text, name) << "the tag is drawn once";
    // The same bot came back, and no second one was spawned in its place.
    EXPECT_EQ(Bots().size(), 1u);
}

TEST_F(BotTest, AKnockedDownBotsBarAndTagLieOverItsBodyAndHangOverItsHeadAgainOnceItStands) {
    Boot();
    Plan({{1, 1, 1, 0, 0}});
    EnterFighting(0);
    ASSERT_TRUE(WaitForBots(1));
    EnemyManager* bot = Bots()[0];
    game->Step(0.5f);
    ToggleRagdoll* ragdoll = bot->characterSkin->toggleRagdoll;
    Transform* bar = bot->characterStats->characterCanvas->transform();
    Transform* tag = BotTemplate::NameTag(*bot)->transform();
    // The local positions are noted while the bot stands, because the bar and the tag must return
    // to exactly these once it is up again.
    const Vector3 barHangs = bar->localPosition(), tagHangs = tag->localPosition();
    const float barRise = bar->position().y - bot->transform()->position().y;
    ASSERT_GT(barRise, 100.0f);

    // One point of damage is far too little to kill, so the bot is stunned and not dead, and the
    // test sees it get up rather than respawn.
    bot->characterCombatManager->TakeDamage(1, Vector3::forward(), nullptr, true);
    ASSERT_TRUE(bot->characterCombatManager->stunned);
    game->Step(1.5f);  // on the ground, before it gets up
    ASSERT_TRUE(ragdoll->isOn);
    // Once the ragdoll is on, the body is where its hips are, which need not be where the bot's
    // own transform is.
    const Vector3 hips = ragdoll->followPos->position();
    for (Transform* hung : {bar, tag}) {
        SCOPED_TRACE(hung->name());
        const Vector3 at = hung->position();
        EXPECT_LT(Vector3::Distance(Flat(at), Flat(hips)), 1.0f) << "over the body";
        EXPECT_GT(at.y, hips.y + 20.0f) << "clear of it";
        // The height is measured from the bot's feet: with a bar that hangs 200 up when the bot
        // stands, the limit would be 120.
        EXPECT_LT(at.y, bot->transform()->position().y + barRise * 0.6f)
            << "not at the height of a standing bot's head";
    }
    EXPECT_GT(tag->position().y, bar->position().y) << "the tag stays above the bar";

    // Waits frame by frame, 480 frames at most, so a bot that does not get up fails the next
    // assertion and does not hang the test.
    for (int frame = 0; frame < 60 * 8 && bot->characterCombatManager->stunned; ++frame)
        game->StepFrames(1);
    ASSERT_FALSE(bot->characterCombatManager->stunned) << "stood up";
    EXPECT_FALSE(ragdoll->isOn);
    EXPECT_EQ(bar->localPosition(), barHangs);
    EXPECT_EQ(tag->localPosition(), tagHangs);
}

}  // namespace
