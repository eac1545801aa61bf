// The hero's auto attack on the sparring ground: the combo, the power punch, mana from blows and kills, the
// io arena's kill rewards, and the hero's own death reaching the arena.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerCombatManager.h"
#include "combat/PlayerManager.h"
#include "combat/ToggleRagdoll.h"
#include "combat/skins/CharacterSkinManager.h"
#include "content/spar/SparringGround.h"
#include "content/spar/SparringPartner.h"
#include "core/GameManager.h"
#include "core/MissionProgress.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "tests/game/fight/SparFixture.h"

namespace {

// Adds short ways to the fighters' live parts. The helpers return references, so a test that
// writes HeroStats().damageTotal = 10 changes the value the fight itself reads.
class HeroCombat : public SparFixture {
protected:
    void SetUp() override {
        // The base comes first because the next line already dereferences dummy, which this class
        // never sets.
        SparFixture::SetUp();
        dummy->reviveAfter = -1.0f;
    }
    PlayerCombatManager& HeroCombatOf() { return *hero->playerCombatManager; }
    BaseStats& HeroStats() { return Stats(hero).baseStats; }
    BaseStats& DummyStats() { return Stats(dummy).baseStats; }
};

// Steps one frame at a time until the power punch is first seen, then checks the recorded states,
// start times and hit points. The limit of 1800 frames keeps a combo that never gets there from
// hanging the test.
TEST_F(HeroCombat,
       StandingStillThePunchesGoOneTwoThreeFourOnceADelayAndTheEleventhIsAPowerPunchThatKnocksDown) {
    // A pool this large cannot run out under blows of 10, so the dummy outlives the whole combo.
    SetHp(dummy, 1e9, 1e9);
    HeroStats().powerCurrent = 0;
    HeroStats().damageTotal = 10;
    StateLog log(hero);
    std::vector<float> starts;
    std::vector<double> dummyHp;
    for (int frame = 0; frame < 60 * 30 && log.FirstTime("PowerPunch") < 0; ++frame) {
        // A punch shows only as a change of timePunch, so the value from before the frame is kept
        // to compare with.
        const float started = HeroCombatOf().timePunch;
        game.StepFrames(1);
        log.Sample();
        if (HeroCombatOf().timePunch != started) starts.push_back(HeroCombatOf().timePunch);
    }
    // The "P" has to take in both the Punch states and PowerPunch, since both are checked by index
    // in this one list.
    const std::vector<std::string> punches = log.Entered("P");
    // An assertion that stops the test, because punches[10] is read below.
    ASSERT_EQ(punches.size(), 11u) << "ten blows, then the power punch";
    const char* order[] = {"Punch1", "Punch2", "Punch3", "Punch4"};
    // The combo wraps after four: k = 3 expects Punch4, k = 4 expects Punch1 again, and k = 9
    // gives 9 % 4 = 1, which is Punch2.
    for (size_t k = 0; k < 10; ++k)
        EXPECT_EQ(punches[k], order[k % 4]) << "punch " << k + 1;
    EXPECT_EQ(punches[10], "PowerPunch");
    // The small allowance covers rounding when two float times are subtracted.
    for (size_t k = 1; k < starts.size(); ++k)
        EXPECT_GE(starts[k] - starts[k - 1], HeroCombatOf().timeDelayPunch - 1e-4) << "punch " << k + 1;
    // The loop stopped in the frame the power punch was seen, so the meter must empty as the punch
    // starts. It has not landed yet, hence only 10 * 10 = 100 is missing below.
    EXPECT_DOUBLE_EQ(HeroStats().powerCurrent, 0.0) << "the power punch empties the meter";
    EXPECT_DOUBLE_EQ(DummyStats().hpCurrent, 1e9 - 100) << "ten blows of 10 so far";

    // Time for the power punch to land. It takes 2 * 10 = 20, so 100 + 20 = 120 is missing, and no
    // further blow may land within this second.
    Run(1.0f);
    EXPECT_DOUBLE_EQ(DummyStats().hpCurrent, 1e9 - 120) << "double damage";
    EXPECT_TRUE(Combat(dummy).stunned) << "a power punch knocks down";
    Run(5.0f);
    EXPECT_EQ(HeroCombatOf().idPunch, 4) << "the power punch does not advance the combo";
}

// With 15 hit points and blows of 10, the first blow leaves 5 and the second kills. Mana goes from
// 0 to 10 and then to 60; hit mana on top of the kill's 50 would make it 70.
TEST_F(HeroCombat, ABlowThatKillsGivesTheKillManaButNoHitMana) {
    HeroStats().damageTotal = 10;
    HeroStats().manaCurrent = 0;
    SetHp(dummy, 15, 15);
    // Progress is compared with its value before the fight, so the test does not depend on where
    // the counter starts.
    const int kills = MissionProgress::Get(3);
    std::vector<double> mana;
    for (int frame = 0; frame < 60 * 10 && !Combat(dummy).isDead; ++frame) {
        const double hp = DummyStats().hpCurrent;
        game.StepFrames(1);
        // Mana is sampled in the very frame the hit points change, so it has to be credited
        // together with the blow.
        if (DummyStats().hpCurrent != hp) mana.push_back(HeroStats().manaCurrent);
    }
    ASSERT_EQ(mana.size(), 2u);
    EXPECT_DOUBLE_EQ(mana[0], 10.0) << "a blow that leaves the victim standing";
    EXPECT_DOUBLE_EQ(mana[1], 60.0) << "the kill: 50 and no hit mana";
    EXPECT_EQ(MissionProgress::Get(3), kills + 1) << "the kill counts for the kill mission";
}

// The impact heard is the blow's: light for a blow the victim stands, heavy for the power punch, the
// knock-out for a fatal one (a fatal power punch too).
TEST_F(HeroCombat, EachBlowSoundsAsHeavyAsWhatItDoes) {
    struct Case {
        const char* what;
        double hp;
        bool power;
        const char* sound;
    };
    // The fatal case stands last, as nothing in the loop revives the dummy and the earlier cases
    // need it alive.
    const Case cases[] = {{"a blow the dummy stands", 1e9, false, "Punch"},
                          {"a power punch", 1e9, true, "PunchPower"},
                          {"a fatal power punch", 15, true, "KnockDown"}};
    const std::vector<std::string> weights = {"Punch", "PunchPower", "KnockDown"};
    // With damage 10 the doubled power punch does 20, enough for the 15 hit points of the fatal
    // case. A plain blow would leave 5.
    HeroStats().damageTotal = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int frame = 0; frame < 60 * 10 && Combat(dummy).stunned; ++frame)
            game.StepFrames(1);  // up again after the power punch before
        ASSERT_FALSE(Combat(dummy).stunned);
        dummy->Teleport(dummy->post);  // back within reach from where the blow threw it
        // The kind of punch is chosen as it starts: the power is set before the next one starts, the hit
        // points once it has.
        SetHp(dummy, 1e9, 1e9);
        // Set in both directions each round, so power gained from earlier blows cannot turn a
        // plain case into a power punch.
        HeroStats().powerCurrent = c.power ? HeroStats().powerMax : 0.0;
        Stats(hero).timeIncreasePower = Time::time();  // a meter left alone drains
        const float before = HeroCombatOf().timePunch;
        for (int frame = 0; frame < 60 * 10 && HeroCombatOf().timePunch == before; ++frame)
            game.StepFrames(1);
        ASSERT_NE(HeroCombatOf().timePunch, before);
        SetHp(dummy, c.hp, c.hp);
        // The result is dropped on purpose: the call empties the list, so the counts below hold
        // this blow's sounds only.
        game.SoundsHeard();
        bool hit = false;
        for (int frame = 0; frame < 60 * 10 && !hit; ++frame) {
            game.StepFrames(1);
            hit = DummyStats().hpCurrent != c.hp;
        }
        ASSERT_TRUE(hit);
        const std::vector<std::string> heard = game.SoundsHeard();
        // All three weights are counted, so the right sound must come exactly once and the other
        // two not at all.
        for (const std::string& weight : weights)
            EXPECT_EQ(std::count(heard.begin(), heard.end(), weight), weight == c.sound ? 1 : 0) << weight;
    }
    EXPECT_TRUE(Combat(dummy).isDead);
}

TEST_F(HeroCombat, AnIoArenaKillPaysTheEnemysExperienceAndMoneyAndTellsTheArena) {
    GameManager::i->ChangeMiniGame(CurrentMiniGame::IO);
    dummy->info.rewardExpOnKill = 7;
    dummy->info.rewardMoneyOnKill = 30;
    std::vector<CharacterManager*> told;
    // Declared after told, so the registration is destroyed first, while the vector its handler
    // writes to still exists.
    const Hook<void(CharacterManager&)>::Registration arena(
        PlayerCombatManager::OnIoKill(), [&](CharacterManager& enemy) { told.push_back(&enemy); });
    const double money = GameManager::money();
    const double exp = hero->playerLevel.expCurrent.Get();
    // The hero's own attack makes the kill, so the rewards are checked along the normal path of a
    // blow.
    SetHp(dummy, 1, 1);
    for (int frame = 0; frame < 60 * 5 && !Combat(dummy).isDead; ++frame)
        game.StepFrames(1);
    ASSERT_TRUE(Combat(dummy).isDead);
    EXPECT_DOUBLE_EQ(GameManager::money(), money + 30);
    EXPECT_DOUBLE_EQ(hero->playerLevel.expCurrent.Get(), exp + 7);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], dummy);
}

TEST_F(HeroCombat, TheHerosDeathReachesTheArenaASecondLaterInTheIoArenaAndTheBossFightOnly) {
    struct Case {
        CurrentMiniGame mode;
        bool told;
    };
    for (const Case& c : {Case{CurrentMiniGame::IO, true}, Case{CurrentMiniGame::Boss, true},
                          Case{CurrentMiniGame::BattleRoyale, false}, Case{CurrentMiniGame::None, false}}) {
        SCOPED_TRACE(ToString(c.mode));
        GameManager::i->ChangeMiniGame(c.mode);
        std::vector<CurrentMiniGame> told;
        const Hook<void(CurrentMiniGame)>::Registration arena(
            PlayerCombatManager::OnHeroDown(), [&](CurrentMiniGame mode) { told.push_back(mode); });
        // Damage equal to the current hit points kills in one call, and the null attacker means no
        // enemy is involved.
        HeroCombatOf().TakeDamage(HeroStats().hpCurrent, Vector3::up(), nullptr, true);
        ASSERT_TRUE(HeroCombatOf().isDead);
        // The two waits bracket the delay: nothing may be reported at 0.9 seconds, and the report
        // must be in at 1.1.
        RunGame(0.9);
        EXPECT_TRUE(told.empty());
        RunGame(0.2);
        // Comparing whole vectors checks the mode and also that it was reported once, or not at
        // all.
        EXPECT_EQ(told, c.told ? std::vector<CurrentMiniGame>{c.mode} : std::vector<CurrentMiniGame>{});
        // The hero is refilled for the next round, whose fatal blow is sized by hpCurrent and
        // would be 0 for a hero left empty.
        Stats(hero).HealthValueChange(HeroStats().hpMax);
        HeroCombatOf().Revive();
        Run(1.5f);
    }
}

// The situation for looking at a knock-down: the hero's first blow once the game runs is a power punch
// that floors the dummy as a ragdoll, and the dummy gets up again.
TEST(SparPower, TheFirstBlowIsAPowerPunchThatFloorsTheDummyWhoGetsUp) {
    GameHarness game(12345, "spar-power");
    game.Step(5.0f);
    SparringPartner* dummy = nullptr;
    bool floored = false, ragdoll = false;
    for (int frame = 0; frame < 60 * 20 && !floored; ++frame) {
        game.StepFrames(1);
        game.world().MakeCurrent();
        // The dummy may not be there yet, so it is looked up each frame until found and then kept.
        // Frames without it still count towards the limit.
        if (!dummy) dummy = SparringGround::Dummy(game.world());
        if (!dummy) continue;
        const CharacterCombatManager& combat = *dummy->characterCombatManager;
        // The power punch must floor the dummy, not kill it, or it could not get up again.
        ASSERT_FALSE(combat.isDead);
        if (combat.stunned) {
            floored = true;
            // Either pointer may be null. That then counts as no ragdoll and fails the check below
            // instead of crashing.
            const ToggleRagdoll* r = dummy->characterSkin ? dummy->characterSkin->toggleRagdoll : nullptr;
            ragdoll = r && r->isOn;
        }
    }
    // Stops here if nothing was floored, since dummy may then still be null and is dereferenced
    // below.
    ASSERT_TRUE(floored) << "no knock-down";
    EXPECT_TRUE(ragdoll);
    EXPECT_DOUBLE_EQ(dummy->characterStats->baseStats.hpMax, 1000.0);
    EXPECT_LT(dummy->characterStats->baseStats.hpCurrent, 1000.0);
    for (int frame = 0; frame < 60 * 10 && dummy->characterCombatManager->stunned; ++frame)
        game.StepFrames(1);
    EXPECT_FALSE(dummy->characterCombatManager->stunned) << "up again";
}

}  // namespace
