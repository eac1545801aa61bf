/*
 * Checks how keys, stick and cheat presses turn into hero behaviour: movement amounts, dashes with
 * their mana and cooldown, the animator's speed, and the mana given on entering an arena. Tests
 * send input through hands, step frames so that the game picks it up, then read the resulting
 * flags, mana and positions. The dash tests depend on currentMiniGame, since a dash costs mana in
 * an arena and is free in the hub.
 */
#include <gtest/gtest.h>

#include "combat/CharacterStats.h"
#include "combat/PlayerLocomotionManager.h"
#include "combat/PlayerManager.h"
#include "combat/input/PlayerInputSystem.h"
#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/World.h"
#include "progression/PlayerTraining.h"
#include "tests/game/hero/HeroFixture.h"

namespace {

// The absolute values of both axes are added: zero stays 0, a sum up to 0.5 gives 0.5 and anything
// above gives 1. So (0.3, 0.3) sums to 0.6 and gives 1 though neither axis passes half, and (-0.7,
// 0.7) gives 1 because the signs do not cancel.
TEST(MoveAmount, QuantisesTheSumOfTheAxes) {
    struct Case {
        float x, y, expected;
    };
    for (const Case& c :
         {Case{0, 0, 0}, Case{0.03f, 0.02f, 0.5f}, Case{0.25f, 0.25f, 0.5f}, Case{0, 0.5f, 0.5f},
          Case{0.3f, 0.3f, 1}, Case{0, 0.51f, 1}, Case{-1, 0, 1}, Case{-0.7f, 0.7f, 1}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(PlayerInputSystem::QuantiseMoveAmount(c.x, c.y), c.expected);
    }
}

class HeroInput : public HeroFixture {
protected:
    double Mana() const { return hero->characterStats->baseStats.manaCurrent; }
    PlayerLocomotionManager& Locomotion() const { return *hero->playerLocomotionManager; }
    // One frame is enough for the tap to be latched and handled, so callers can check the outcome
    // straight away.
    void TapDash() {
        hands->TapKey("leftShift");
        game.StepFrames(1);
    }
};

TEST_F(HeroInput, TheSameInstanceIsFoundEveryTime) {
    EXPECT_EQ(PlayerInputSystem::i(), input);
    EXPECT_EQ(input->player, hero);
    // A count of one shows that looking up the instance did not create a second.
    EXPECT_EQ(game.world().FindObjectsOfType<PlayerInputSystem>().size(), 1u);
}

TEST_F(HeroInput, KeyboardDeflectionIsFull) {
    hands->PressKey("a");
    game.StepFrames(2);
    EXPECT_EQ(input->horizontalInput, -1.0f);
    EXPECT_EQ(input->moveAmount, 1.0f);
    hands->ReleaseKey("a");
    game.StepFrames(2);
    EXPECT_EQ(input->moveAmount, 0.0f);
}

TEST_F(HeroInput, TwentyOneInsertPressesActivateTheCheatsAndTheGrantKeysReachTheManager) {
    const double money = GameManager::money();
    hands->TapKey("numpad1");
    game.StepFrames(1);
    EXPECT_EQ(GameManager::money(), money) << "no grants before the cheats are on";
    for (int n = 0; n < 20; ++n) {
        hands->TapKey("insert");
        // A frame between taps makes each one count as a separate press. Twenty are not enough;
        // the 21st switches the cheats on.
        game.StepFrames(1);
    }
    EXPECT_FALSE(GameManager::i->CheatActivated);
    hands->TapKey("insert");
    game.StepFrames(1);
    EXPECT_TRUE(GameManager::i->CheatActivated);
    EXPECT_EQ(GameManager::i->cheatTapCount, 21);

    hands->TapKey("numpad1");
    game.StepFrames(1);
    EXPECT_GT(GameManager::money(), money);
    const double gems = GameManager::gems();
    const int shards = GameManager::shards();
    hands->TapKey("numpad4");
    // Both grant keys go down before the same frame, so one must not swallow the other.
    hands->TapKey("numpad3");
    game.StepFrames(1);
    EXPECT_GT(GameManager::gems(), gems);
    EXPECT_GT(GameManager::shards(), shards);
    // Every latch has to be cleared once handled, or a single press would grant again on later
    // frames.
    EXPECT_FALSE(input->pressGems || input->pressShard || input->pressMoney || input->pressActiveCheat);
}

TEST_F(HeroInput, ADashCostsManaInAnArenaAndWaitsForItsCooldown) {
    // Written directly, because ChangeMiniGame would also set the hero's mana.
    GameManager::i->currentMiniGame = CurrentMiniGame::IO;
    const double start = Mana();
    TapDash();
    EXPECT_FALSE(input->dashInput) << "the latch is consumed";
    EXPECT_FALSE(Locomotion().canDash);
    EXPECT_EQ(Locomotion().dashInfo.name, "Dash");
    const double cost = Locomotion().dashInfo.manaCost;
    ASSERT_GT(cost, 0.0);
    EXPECT_DOUBLE_EQ(Mana(), start - cost);
    EXPECT_TRUE(hero->isPerformingAction);

    // Pressed again during the cooldown: consumed and ignored, never replayed later.
    Run(1.0f);
    TapDash();
    EXPECT_DOUBLE_EQ(Mana(), start - cost);
    // One second of the cooldown has already passed, so this ends half a second after it is due.
    // Had the ignored press restarted the cooldown, it would still be running here and canDash
    // would be false.
    Run(Locomotion().dashInfo.coolDown - 1.0f + 0.5f);
    EXPECT_TRUE(Locomotion().canDash);
    EXPECT_DOUBLE_EQ(Mana(), start - cost);
    EXPECT_FALSE(hero->isPerformingAction) << "the dash animation handed back control";

    TapDash();
    EXPECT_DOUBLE_EQ(Mana(), start - 2 * cost);
}

TEST_F(HeroInput, ADashWithoutEnoughManaIsRefused) {
    GameManager::i->currentMiniGame = CurrentMiniGame::IO;
    TapDash();  // loads the row, so its cost counts from now on
    Run(Locomotion().dashInfo.coolDown + 0.5f);
    // One point short of the cost, the closest value that must still be refused.
    hero->characterStats->baseStats.manaCurrent = Locomotion().dashInfo.manaCost - 1;
    TapDash();
    // A refused dash must not start the cooldown either.
    EXPECT_TRUE(Locomotion().canDash);
    EXPECT_DOUBLE_EQ(Mana(), Locomotion().dashInfo.manaCost - 1);
}

TEST_F(HeroInput, InTheHubADashIsFreeAndCoolsDownInItsOwnLength) {
    ASSERT_EQ(GameManager::i->currentMiniGame, CurrentMiniGame::None);
    const double start = Mana();
    const Vector3 from = HeroPosition();
    // A world position, unlike from, which is relative to kHome; the particle systems below are
    // compared in world space.
    const Vector3 setOff = hero->transform()->position();
    TapDash();
    EXPECT_FALSE(Locomotion().canDash);
    // Dust where it set off.
    bool dust = false;
    for (ParticleSystem* ps : game.world().FindObjectsOfType<ParticleSystem>())
        dust |= ps->gameObject()->name() == "Dust" &&
                Vector3::Distance(ps->transform()->position(), setOff) < 50.0f;
    EXPECT_TRUE(dust) << "a dash kicks up dust at its start";
    // In the hub the dash is ready again after dashingTime, without the arena's cooldown; the
    // quarter second is margin.
    Run(Locomotion().dashingTime + 0.25f);
    EXPECT_TRUE(Locomotion().canDash);
    EXPECT_DOUBLE_EQ(Mana(), start);
    // dashingPower units per second for dashingTime, along the hero's forward: 400 units, over twice the
    // hero's height, so the dash is seen (a run covers 100 in the same time).
    const Vector3 moved = HeroPosition() - from;
    // The first check ties the distance to the two fields, the second pins their product at 400,
    // so changing either field alone shows up.
    EXPECT_NEAR(moved.z, Locomotion().dashingPower * Locomotion().dashingTime, 1.0f);
    EXPECT_NEAR(moved.z, 400.0f, 1.0f);
    EXPECT_NEAR(moved.x, 0.0f, 1.0f);
    // canDash returns before the dash action is over, and a tap during the action would not start
    // a second dash.
    Run(0.5f);
    TapDash();
    EXPECT_FALSE(Locomotion().canDash) << "a second dash once the action ended";
}

TEST_F(HeroInput, OneTapLatchesOneDashEvenWhenHandledFramesLater) {
    GameManager::i->currentMiniGame = CurrentMiniGame::IO;
    const double start = Mana();
    hands->TapKey("leftShift");
    game.StepFrames(10);
    EXPECT_FALSE(input->dashInput);
    EXPECT_DOUBLE_EQ(Mana(), start - Locomotion().dashInfo.manaCost) << "charged exactly once";
    const Animator& anim = *hero->anim;
    // The dash may still be fading in after ten frames, so either the current or the next state
    // may carry its name.
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Dash") ||
                anim.GetNextAnimatorStateInfo(0).IsName("Dash"));
}

TEST_F(HeroInput, ADashPressedWhileTrainingWaitsAndDashesOnceAfter) {
    GameManager::i->currentMiniGame = CurrentMiniGame::IO;
    const double start = Mana();
    auto* training = hero->GetComponent<PlayerTraining>();
    ASSERT_NE(training, nullptr);
    training->isTraining = true;
    hands->TapKey("leftShift");
    game.StepFrames(30);
    // Training holds the press back, unlike a cooldown, which consumes it and drops it.
    EXPECT_TRUE(input->dashInput) << "still pending";
    EXPECT_DOUBLE_EQ(Mana(), start);
    training->isTraining = false;
    game.StepFrames(30);
    EXPECT_FALSE(input->dashInput);
    EXPECT_DOUBLE_EQ(Mana(), start - Locomotion().dashInfo.manaCost) << "exactly one dash";
}

TEST_F(HeroInput, TheSpeedParameterFollowsTheStick) {
    // The animator gets the quantised amount, not the raw stick: 0.4 becomes 0.5, which plays
    // Walk.
    hands->MoveStick(Vector2(0.0f, 0.4f));
    Run(1.0f);
    EXPECT_NEAR(hero->anim->GetFloat("Speed"), 0.5f, 0.02f);
    EXPECT_TRUE(hero->anim->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    hands->MoveStick(Vector2(0.0f, 1.0f));
    Run(1.0f);
    EXPECT_NEAR(hero->anim->GetFloat("Speed"), 1.0f, 0.02f);
    EXPECT_TRUE(hero->anim->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    hands->ReleaseStick();
    Run(1.0f);
    EXPECT_TRUE(hero->anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(HeroInput, EnteringAnArenaSetsTheHerosMana) {
    struct Case {
        CurrentMiniGame mode;
        double mana;
    };
    // Starts at 7, a value no case expects, so the first check cannot pass on leftover mana. The
    // readings then go 80, 80, 50, 50, 80, 50, which covers mana being both lowered and raised.
    hero->characterStats->baseStats.manaCurrent = 7;
    for (const Case& c : {Case{CurrentMiniGame::Boss, 80}, Case{CurrentMiniGame::None, 80},
                          Case{CurrentMiniGame::IO, 50}, Case{CurrentMiniGame::slap, 50},
                          Case{CurrentMiniGame::Boss, 80}, Case{CurrentMiniGame::BattleRoyale, 50}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameManager::i->ChangeMiniGame(c.mode);
        EXPECT_DOUBLE_EQ(Mana(), c.mana);
    }
    GameManager::i->ChangeMiniGame(CurrentMiniGame::None);
    // A value outside the enum, passed straight to the hero, must end in a log entry.
    hero->ChangeMiniGame(static_cast<CurrentMiniGame>(9));
    EXPECT_TRUE(game.log().Contains("[combat] ChangeMiniGame: currentMiniGame 9 is out of range"));
}

}  // namespace
