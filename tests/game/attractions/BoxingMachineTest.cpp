// The punching machine played through the real hub: stepping onto its circle, the meter, the punch and its
// score, the pay and the saved cooldown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/CharacterStats.h"
#include "combat/PlayerManager.h"
#include "combat/PlayerStats.h"
#include "combat/input/JoystickHandle.h"
#include "combat/skins/CharacterSkinManager.h"
#include "core/GameClock.h"
#include "core/GameManager.h"
#include "core/Hook.h"
#include "core/MissionProgress.h"
#include "core/SavedKeys.h"
#include "core/UIController.h"
#include "core/Util.h"
#include "modes/boxing/BoxingMachine.h"
#include "modes/boxing/DigitReel.h"
#include "modes/boxing/PowerBarMachine.h"
#include "platform/animation/Animator.h"
#include "platform/input/VirtualInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/runtime/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectOf.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/PlayerTraining.h"
#include "tests/harness/GameHarness.h"

namespace {

// Drives the punching machine in a booted hub by teleporting the hero, freezing the meter and
// touching the screen, then reads the machine's state, money, sounds, log and saved values. Two
// plain tests check the score and zone arithmetic alone, while the others share a fixture that
// boots the game, finds the hero and machine, and can restart it all. A visit runs in a fixed
// order: clear the cooldown, step onto the circle, wait for the step up, stop the meter, let the
// count finish, walk away. Skipping the last step would leave the next visit without a fresh
// entry.
constexpr const char* kMachine = "Hub/PunchingMachinePlace/PunchingMachine";

class BoxingMachineTest : public ::testing::Test {
protected:
    void SetUp() override { Boot(); }
    // The clock source is shared by the whole program, so the fixed time set by the cooldown test
    // is dropped here, or it would carry over into later tests.
    void TearDown() override { GameClock::SetSource({}); }

    // Serves both the first start and each restart, so every pointer into the world is looked up
    // again here. A failed ASSERT leaves only this function; when called from Restart, the test
    // body carries on.
    void Boot() {
        game->Step(5.5f);
        game->world().MakeCurrent();
        hero = GameManager::i ? GameManager::i->player : nullptr;
        ASSERT_NE(hero, nullptr);
        GameObject* root = game->world().Find(kMachine);
        ASSERT_NE(root, nullptr) << "the hub has its punching machine";
        machine = root->GetComponent<BoxingMachine>();
        ASSERT_NE(machine, nullptr);
        hands = std::make_unique<VirtualInput>(InputSystem::Of(game->world()));
    }
    void Restart() {
        // The virtual input is bound to the input system of the world about to be replaced, so it
        // goes first; Boot makes a new one for the new world.
        hands.reset();
        game->Restart();
        Boot();
    }

    Vector3 Spot() const { return machine->punchPos->transform()->position(); }
    // Onto the floor circle, standing still, as a player who walked there.
    void StandOnCircle() {
        // Lands 30 units to the side of the centre, still within the circle, and the 0.3 s that
        // follow let the machine notice the entry.
        hero->Teleport(Spot() + Vector3(30, 0, 0));
        game->Step(0.3f);
    }
    void WalkAway() {
        hero->Teleport(Spot() + Vector3(0, 0, -600));
        game->Step(0.3f);
    }
    // Holds the meter's pointer at `angle` (degrees) and taps the screen.
    void StopMeterAt(float angle) {
        ASSERT_TRUE(machine->isCharging);
        ASSERT_TRUE(machine->powerBar->gameObject()->activeSelf()) << "the meter swings while winding up";
        // The swing is a tween on the power bar; left running, it would move the pointer off the
        // chosen angle before the touch is read.
        Tween::Kill(machine->powerBar);
        machine->powerBar->pointer->SetLocalEulerAngles({0, 0, angle});
        game->StepFrames(1);
        hands->Touch({270, 700});
        game->StepFrames(2);
        hands->EndTouch({270, 700});
        game->StepFrames(1);
    }
    // Steps until the visit ends (the hero free again), up to `seconds`.
    void WaitForOut(float seconds = 12.0f) {
        // Counts 60 frames to the second, so the default allows 720. Running out of frames is not
        // reported here: callers that care check isCharging afterwards.
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && machine->isCharging; ++frame)
            game->StepFrames(1);
    }
    static bool Heard(const std::vector<std::string>& heard, const std::string& name) {
        return std::find(heard.begin(), heard.end(), name) != heard.end();
    }
    std::vector<std::string> Digits() const {
        std::vector<std::string> texts;
        // A missing digit reads as "?", which matches no expected score, so the comparison fails
        // with a readable message instead of a crash.
        for (const Text* digit : machine->pointsTxt)
            texts.push_back(digit ? digit->text : "?");
        return texts;
    }
    void SetLevels(int arms, int magic, int body) {
        hero->playerStats->levelArms = arms;
        hero->playerStats->levelMagic = magic;
        hero->playerStats->levelBody = body;
        // Called after all three levels are written, so that the hero's total follows from the new
        // values: 10, 10 and 11 give 31.
        hero->GetLevelPlayer();
    }

    // Declared before the virtual input and so destroyed after it, which keeps the world alive
    // while the input is torn down. The hero and machine pointers own nothing and are good only
    // until the next restart.
    std::unique_ptr<GameHarness> game = std::make_unique<GameHarness>();
    PlayerManager* hero = nullptr;
    BoxingMachine* machine = nullptr;
    std::unique_ptr<VirtualInput> hands;
};

TEST(BoxingMachineScore, DamageBecomesAFourDigitScoreRoundedScaledAndClamped) {
    struct Case {
        double damage;
        int factorTenths;
        int score;
        const char* digits;
    };
    // The first two rows pin the order of the steps. Scaling 523.5 before rounding would give
    // 575.85 and a score of 575, not 576; rounding 522.5 upwards would give 523 x 1.1 = 575.3, not
    // 574. The limits 100 and 9999 apply after scaling, and a damage that is not a number takes
    // the lowest score.
    const Case cases[] = {
        {523.5, 11, 576, "0.5.7.6"},  // 524 (half to even) x 1.1, whole part
        {522.5, 11, 574, "0.5.7.4"},  // 522 (half to even) x 1.1 = 574.2
        {40, 5, 100, "0.1.0.0"},      // 20 is raised to the lowest score
        {20000, 11, 9999, "9.9.9.9"},
        {10, 9, 100, "0.1.0.0"},
        {1234, 7, 863, "0.8.6.3"},    // 863.8: the whole part
        {1e300, 5, 9999, "9.9.9.9"},  // far beyond a float: the top score, no overflow
        {std::nan(""), 11, 100, "0.1.0.0"},
        {-50, 11, 100, "0.1.0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        const int score = BoxingMachine::PunchScore(c.damage, c.factorTenths);
        EXPECT_EQ(score, c.score);
        EXPECT_EQ(BoxingMachine::Digits(score), c.digits);
    }
}

TEST(BoxingMachineMeter, ThePointerAngleFallsInItsZone) {
    struct Case {
        float angle;
        ColorMachine zone;
    };
    // Each zone includes its upper bound but not its lower one: 5 is green while -4 is already
    // yellow, 18 is yellow while -18 is orange, and 36.5 is orange while -36.5 is red. Angles past
    // 180 count as negative turns, so 350 is read as -10 and lands in yellow.
    const Case cases[] = {
        {0, ColorMachine::Green},      {5, ColorMachine::Green},    {5.01f, ColorMachine::Yellow},
        {-3.99f, ColorMachine::Green}, {-4, ColorMachine::Yellow},  {18, ColorMachine::Yellow},
        {18.5f, ColorMachine::Orange}, {-18, ColorMachine::Orange}, {36.5f, ColorMachine::Orange},
        {36.6f, ColorMachine::Red},    {-36.5f, ColorMachine::Red}, {80, ColorMachine::Red},
        {350, ColorMachine::Yellow},   {357, ColorMachine::Green},  {280, ColorMachine::Red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(PowerBarMachine::ZoneOf(c.angle), c.zone);
    }
}

TEST_F(BoxingMachineTest, AStopOfTheMeterThrowsItsPunchAndTheDigitsRollInToTheScore) {
    struct Case {
        double damage;
        float angle;
        const char* animation;
        std::vector<std::string> digits;
        double pay;
    };
    // The angle picks both the score factor and the pay. Green scales by 1.1 and pays 1.2, so
    // 523.5 shows 0576; red scales by 0.5 and pays 0.6, so 40 gives 20 and is raised to 0100.
    const Case cases[] = {
        {523.5, 0.0f, "MaxPunch", {"0", "5", "7", "6"}, 1.2},
        {40, 60.0f, "LowPunch", {"0", "1", "0", "0"}, 0.6},
        {20000, 1.0f, "MaxPunch", {"9", "9", "9", "9"}, 1.2},
        {300, -25.0f, "MediumPunch", {"0", "2", "7", "0"}, 1.0},  // orange: 300 x 0.9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation + std::string(" at ") + std::to_string(c.damage));
        // A cooldown left from the previous row would make the circle ask for an advert instead of
        // taking the hero.
        machine->TimeDelayPunch = 0.0f;
        StandOnCircle();
        ASSERT_TRUE(machine->isCharging) << "a free machine takes the hero at once";
        EXPECT_FALSE(UIController::i->control->gameObject()->activeSelf()) << "no walking away";
        game->Step(1.0f);  // the step up
        hero->playerStats->baseStats.damageTotal = c.damage;
        const double money = GameManager::money();
        const int mission = MissionProgress::Get(7);
        // Reading the sounds also empties the list, so this call throws away what the step up
        // played and later reads hold only sounds made since.
        game->SoundsHeard();
        StopMeterAt(c.angle);
        EXPECT_TRUE(machine->punched);
        EXPECT_FALSE(machine->powerBar->gameObject()->activeSelf()) << "the meter goes once stopped";
        // The punch may still be blending in a few frames after the tap, when it is the next state
        // and not yet the current one.
        EXPECT_EQ(hero->anim->GetCurrentAnimatorStateInfo(0).IsName(c.animation) ||
                      hero->anim->GetNextAnimatorStateInfo(0).IsName(c.animation),
                  true);
        game->Step(1.0f);  // the fist lands
        EXPECT_EQ(MissionProgress::Get(7), mission + 1);
        ASSERT_FALSE(machine->runningTxt.empty());
        for (DigitReel* reel : machine->runningTxt)
            EXPECT_TRUE(reel->isPlaying()) << "the digits roll while the score is counted";
        EXPECT_EQ(GameManager::money(), money) << "nothing is paid while counting";
        std::vector<std::string> heard = game->SoundsHeard();
        EXPECT_TRUE(Heard(heard, "Punch"));
        EXPECT_TRUE(Heard(heard, "Wheel Tick")) << "the reels click as they roll";
        EXPECT_FALSE(Heard(heard, "Got Item Spin"));
        // Brings the time since the touch to about 5.3 s, by which the reels have stopped and the
        // score stands.
        game->Step(4.3f);
        EXPECT_EQ(Digits(), c.digits);
        for (DigitReel* reel : machine->runningTxt)
            EXPECT_FALSE(reel->isPlaying());
        heard = game->SoundsHeard();
        EXPECT_TRUE(Heard(heard, "Got Item Spin")) << "the score lands with a ring";
        game->Step(0.5f);
        EXPECT_FALSE(Heard(game->SoundsHeard(), "Wheel Tick")) << "the clicking stops with the reels";
        // The pay is the difference of two money totals, so a tiny tolerance absorbs the rounding
        // of the subtraction.
        EXPECT_NEAR(GameManager::money() - money, BoxingMachine::PunchMoney(0, c.pay), 1e-9)
            << "the score does not change the pay";
        WaitForOut();
        EXPECT_FALSE(machine->isCharging);
        EXPECT_TRUE(UIController::i->control->gameObject()->activeSelf());
        // The wait stops on the very frame the hero is freed, so a nearly full cooldown shows that
        // it starts at the end of the visit; counted from the tap it would already be more than 5
        // s down.
        EXPECT_NEAR(machine->TimeDelayPunch.Get(), machine->defaultTimeDelayPunch, 0.1f)
            << "a fresh cooldown";
        EXPECT_EQ(Digits(), (std::vector<std::string>{"", "", "", ""}));
        WalkAway();
    }
}

// Each strength throws a punch of its own, so a player sees what the meter gave: the harder the stop, the
// longer the punch takes to land, the farther back the fist is drawn and the farther it reaches.
TEST_F(BoxingMachineTest, EachStrengthThrowsAPunchOfItsOwn) {
    struct Case {
        float angle;
        const char* animation;
    };
    // Ordered from weakest to strongest, since the checks at the end compare each row with the one
    // before it.
    const Case cases[] = {{60.0f, "LowPunch"}, {-25.0f, "MediumPunch"}, {0.0f, "MaxPunch"}};
    struct Seen {
        int framesToBlow = -1;
        float drawnBack = 1e9f;  // the fist's least distance ahead of the hero before the blow
        float reach = 0.0f;      // its distance ahead of the hero as it lands
    };
    std::vector<Seen> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        machine->TimeDelayPunch = 0.0f;
        StandOnCircle();
        ASSERT_TRUE(machine->isCharging);
        game->Step(1.0f);
        const GameObject* fist = hero->characterSkin ? hero->characterSkin->rightHand.get() : nullptr;
        ASSERT_NE(fist, nullptr);
        // The fist's offset from the hero projected on the facing direction: positive in front,
        // negative behind, and unaffected by sideways or vertical movement.
        auto ahead = [&] {
            const Transform* body = hero->transform();
            return Vector3::Dot(fist->transform()->position() - body->position(), body->forward());
        };
        bool landed = false;
        // Registered before the tap so the blow can't be missed, and removed at the end of each
        // pass. The flag it sets is declared earlier and therefore outlives it.
        Hook<void(PlayerTraining&)>::Registration blow(PlayerTraining::OnPunchSandBag(),
                                                       [&](PlayerTraining&) { landed = true; });
        StopMeterAt(c.angle);
        EXPECT_TRUE(hero->anim->GetCurrentAnimatorStateInfo(0).IsName(c.animation) ||
                    hero->anim->GetNextAnimatorStateInfo(0).IsName(c.animation));
        Seen s;
        for (int frame = 0; frame < 120 && !landed; ++frame) {
            // Measured before the frame is stepped, so the drawn-back distance covers only the
            // time before the blow, while the reach is taken right after the frame in which it
            // lands. The frames spent inside the tap aren't counted, but they're the same for
            // every strength.
            s.drawnBack = std::min(s.drawnBack, ahead());
            game->StepFrames(1);
            if (landed) {
                s.framesToBlow = frame + 1;
                s.reach = ahead();
            }
        }
        ASSERT_TRUE(landed) << "the fist lands";
        seen.push_back(s);
        WaitForOut();
        WalkAway();
    }
    ASSERT_EQ(seen.size(), 3u);
    for (size_t k = 1; k < seen.size(); ++k) {
        SCOPED_TRACE(cases[k].animation);
        EXPECT_GT(seen[k].framesToBlow, seen[k - 1].framesToBlow) << "a harder punch takes longer to land";
        EXPECT_GT(seen[k].reach, seen[k - 1].reach + 0.02f) << "and reaches farther";
    }
    // Only the maximum punch is held to a deeper draw, by at least 0.05 units; the low and medium
    // ones aren't compared with each other.
    EXPECT_LT(seen[2].drawnBack, std::min(seen[0].drawnBack, seen[1].drawnBack) - 0.05f)
        << "the maximum punch is drawn back behind the others";
}

TEST_F(BoxingMachineTest, AGreenStopAtLevelsTenTenElevenPaysTheGrowthOfTenLevels) {
    SetLevels(10, 10, 11);
    ASSERT_EQ(hero->characterStats->TotalLevel(), 31);
    StandOnCircle();
    game->Step(1.0f);
    const double money = GameManager::money();
    const double exp = hero->playerLevel.expCurrent.Get();
    const int level = hero->levelCurrent.Get();
    StopMeterAt(0.0f);
    game->Step(6.0f);
    // The growth is 1.025 to the power 10, about 1.28, which makes a pay of roughly 921.66.
    EXPECT_DOUBLE_EQ(GameManager::money() - money, std::pow(1.025, 10) * 720.0);
    EXPECT_DOUBLE_EQ(machine->totalRewardExp, 100.0);
    // Gaining a level changes the experience counter by more than the payment, so the exact
    // difference is checked only when the level stayed the same.
    if (hero->levelCurrent.Get() == level)
        EXPECT_DOUBLE_EQ(hero->playerLevel.expCurrent.Get() - exp, 100.0);
    else
        EXPECT_GT(hero->levelCurrent.Get(), level) << "100 experience paid, enough for a level";
    EXPECT_EQ(game->analytics().Count("play_punchmachine"), 1);
}

TEST_F(BoxingMachineTest, WhileCoolingDownTheCircleAsksForAnAdvertThatSkipsTheWait) {
    machine->TimeDelayPunch = 200.0f;
    game->ads().SetReady(AdFormat::Rewarded, false);
    StandOnCircle();
    EXPECT_FALSE(machine->isCharging);
    EXPECT_EQ(game->Notifications(), std::vector<std::string>{"Ads not available"});
    game->Step(1.0f);
    // Reading the notifications leaves them in place, so a count still at one after another second
    // of standing there shows that no second request was made.
    EXPECT_EQ(game->Notifications().size(), 1u) << "one request per entry";
    EXPECT_TRUE(machine->adsDelayPunch->activeSelf());
    EXPECT_EQ(machine->timeDelayTxt->text,
              Util::ConvertTime2(static_cast<int>(machine->TimeDelayPunch.Get())));

    // Leaving the circle is what allows a new request; with the advert now ready, the next entry
    // shows it.
    WalkAway();
    game->ads().SetReady(AdFormat::Rewarded, true);
    StandOnCircle();
    ASSERT_FALSE(game->ads().shows().empty());
    EXPECT_EQ(game->ads().shows().back().format, AdFormat::Rewarded);
    EXPECT_EQ(game->ads().shows().back().placement, BoxingMachine::kPlacement);
    EXPECT_TRUE(machine->isCharging) << "the advert watched, the machine takes the hero";
    EXPECT_LE(machine->TimeDelayPunch.Get(), 0.0f);
    // Gives the machine a few frames to refresh its sign after the wait was cleared.
    game->Step(0.2f);
    EXPECT_FALSE(machine->adsDelayPunch->activeSelf());
    EXPECT_EQ(machine->timeDelayTxt->text, "") << "nothing over a free machine";
}

TEST_F(BoxingMachineTest, TheCooldownRunsOnWhileTheGameIsClosedAndABadSavedValueIsClamped) {
    const GameClock::LocalDateTime now{2026, 5, 10, 12, 0, 0};
    // With time standing still, the absence is exactly 1000 s in every row, however long the
    // restart takes.
    GameClock::SetSource([now] { return now; });
    struct Case {
        float saved;
        float expected;  // after the start
        bool warned;
    };
    // A saved value that is too large or not a number is replaced by the full cooldown of 600 s
    // before the absence is taken off, hence 600 - 1000 = -400. A valid 300 gives -700, and a
    // negative value is kept as it is.
    const Case cases[] = {
        {300.0f, -700.0f, false},  // 1000 s closed
        {5000.0f, -400.0f, true},  // beyond the cooldown: a clock set back
        {std::nanf(""), -400.0f, true},
        {-50.0f, -50.0f, false},  // over already: nothing to take off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // Both the cooldown and the time of leaving must be stored before the restart, because the
        // machine works out what remains as it starts.
        PlayerPrefs::SetFloat(SavedKeys::TimedelayPunchBoxingMachine, c.saved);
        Util::timeOut(Util::timeNow() - 1000);
        // The log keeps the warnings of earlier rows, so each row is judged by the increase.
        const int warnings = game->log().Count("[boxing] saved", LogLevel::Warning);
        Restart();
        EXPECT_FLOAT_EQ(game->SavedFloat(SavedKeys::TimedelayPunchBoxingMachine), c.expected);
        EXPECT_EQ(game->log().Count("[boxing] saved", LogLevel::Warning) - warnings, c.warned ? 1 : 0);
        StandOnCircle();
        EXPECT_TRUE(machine->isCharging) << "the machine is free";
        // Ends the visit directly, with no punch thrown, so the next row starts from an empty
        // machine.
        machine->Out();
        WalkAway();
    }
}

}  // namespace
