/*
 * Plays the tutorial in a booted game and checks which step runs, where the guiding line points
 * and which panels stay shut. The TutorialStart tests build their own harness, because they vary
 * what the save holds and when the tutorial begins. The Tutorial tests share a fixture that starts
 * in the hub and jump to a step with At. From there they move the hero or press buttons, let game
 * time pass, and read the step, the line, the pop-ups and the saved keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterStats.h"
#include "core/PrefInt.h"
#include "core/TutorialStep.h"
#include "core/ui/NotiNoAds.h"
#include "core/ui/TriggerOpenUI.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "tests/game/tutorial/TutorialFixture.h"

namespace {

// Each test starts the step it tries itself, from the hub.
class Tutorial : public TutorialFixture {
protected:
    Tutorial() : TutorialFixture(InTheHub()) {}
    void SetUp() override { Boot(); }

    // Also a marker waiting, switched off, for its system's panel.
    TriggerOpenUI* Marker(const std::string& name) {
        for (TriggerOpenUI* marker : game.world().FindObjectsOfType<TriggerOpenUI>(true))
            if (marker->name() == name) return marker;
        // Null when no marker has the name. StandOn dereferences what it is given, so the name
        // must exist in the world.
        return nullptr;
    }
    // The hero walks onto the marker and stands still there.
    void StandOn(TriggerOpenUI* marker) {
        hero->Teleport(marker->transform()->position());
        // 36 frames without moving the hero, so that the marker's answer is there when the caller
        // looks.
        game.Step(0.6f);
    }
    // Moves off first and waits afterwards. If the old pop-up were still up at the next marker,
    // Notes() could return two texts and a comparison with a single one would fail.
    void LeaveMarker() {
        hero->Teleport({0, 0, 300});
        game.Step(0.3f);
        game.Step(3.0f);  // the pop-up goes
    }
    // Returns one entry for each pop-up that has a text, repeats included, so equality with a
    // one-element vector also proves that the message came up just once.
    std::vector<std::string> Notes() {
        std::vector<std::string> texts;
        for (NotiNoAds* popup : game.world().FindObjectsOfType<NotiNoAds>())
            if (popup->text) texts.push_back(popup->text->text);
        return texts;
    }
};

// The steps that ran, by name, while the registration lives.
struct StartedSteps {
    // Declared before the registration on purpose: members are destroyed in reverse order, so the
    // hook is let go before the vector it appends to.
    std::vector<std::string> names;
    // The callback holds this object's address, so the object must stay where it was built while
    // it is registered. Each name is copied into a string, since the view may not outlive the
    // call.
    Hook<void(std::string_view)>::Registration seen{TutorialController::OnStepStart(),
                                                    [this](std::string_view s) { names.emplace_back(s); }};
};

TEST(TutorialStart, AFreshInstallOpensWithTheBossStep) {
    // Must exist before the harness, whose boot and first seconds may already start a step.
    StartedSteps started;
    GameHarness game{TutorialFixture::WithTutorial()};
    game.Step(5.5f);
    // The fallback is 1 as well, so a key that was never written also reads as a tutorial still
    // open.
    EXPECT_EQ(game.SavedInt(SavedKeys::IsTutorial, 1), 1);
    ASSERT_FALSE(started.names.empty());
    EXPECT_EQ(started.names.front(), TutorialStep::EnterBoss) << "the first run begins with the fight";
}

TEST(TutorialStart, WithoutTheGamesStartAFreshSaveWaitsAtStepZero) {
    GameHarness game;
    game.Step(5.5f);
    EXPECT_EQ(game.SavedInt(SavedKeys::IsTutorial, 1), 1);
    EXPECT_EQ(game.SavedInt(SavedKeys::CurrentStateTutorial, 0), 0);
}

// What the start does with what the save holds.
TEST(TutorialStart, TheSavedStateDecidesWhetherAndWhereItRuns) {
    struct Case {
        const char* name;
        int isTutorial, index, level;
        bool runs;              // isTutorial afterwards
        const char* firstStep;  // the step that starts, or null
        const char* logged;     // an error the start writes, or null
    };
    // Rows two and three differ in the level alone and pin the limit from both sides: with step
    // index 1, level 2 resumes at EnterTrainATK and level 3 ends the tutorial. The last two rows
    // go out of range at either end: -3 starts over at EnterBoss with an error in the log, 99
    // starts nothing.
    const Case cases[] = {
        {"passed before", 0, 5, 0, false, nullptr, nullptr},
        {"unfinished, level index 2", 1, 1, 2, true, "EnterTrainATK", nullptr},
        {"unfinished, level index 3: released", 1, 1, 3, false, nullptr, nullptr},
        {"damaged negative index", 1, -3, 0, true, "EnterBoss", "the tutorial starts over"},
        {"index past the last step", 1, 99, 0, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each row gives it a fresh save folder and log, so no key or error line
        // carries over from the row before.
        GameHarness game;
        game.Step(5.5f);
        PlayerPrefs::SetInt(SavedKeys::IsTutorial, c.isTutorial);
        PlayerPrefs::SetInt(SavedKeys::CurrentStateTutorial, c.index);
        PlayerPrefs::SetInt(SavedKeys::LevelCurrent, c.level);
        // Listens only now, after the boot, so that the first name recorded comes from the Begin()
        // below.
        StartedSteps started;
        TutorialController::i->Begin();
        game.StepFrames(2);
        if (c.firstStep) {
            ASSERT_FALSE(started.names.empty());
            EXPECT_EQ(started.names.front(), c.firstStep);
        } else {
            EXPECT_TRUE(started.names.empty());
            EXPECT_EQ(TutorialController::isTutorial(), c.runs);
            // The fallback -100 is no row's index, so a key that went missing fails here instead
            // of passing as unchanged.
            EXPECT_EQ(game.SavedInt(SavedKeys::CurrentStateTutorial, -100), c.index) << "left as it was";
        }
        if (c.logged) {
            EXPECT_TRUE(game.log().Contains(c.logged, LogLevel::Error));
        }
    }
}

TEST_F(Tutorial, StationsOfEveryKindAdvanceTheTrainingStep) {
    for (const char* station : {"Arms1", "Magic1", "Body2"}) {
        SCOPED_TRACE(station);
        // Needed on each round, because walking out of the previous station has moved the tutorial
        // on to EnterIO.
        At(TutorialStep::EnterTrainATK);
        ASSERT_EQ(Step(), TutorialStep::EnterTrainATK);
        EXPECT_TRUE(LineShown());
        EXPECT_EQ(LineTarget(), steps->targetTrain);

        EnterStation(station);
        EXPECT_FALSE(LineShown()) << "in the station the line goes";
        EXPECT_TRUE(steps->fingerUpgrade->activeInHierarchy()) << "the finger points at the upgrade";
        EXPECT_TRUE(TutorialController::CurrentAction()->waitTriggerToNextState);

        ASSERT_TRUE(Press(Panel()->upgradeBtn));
        EXPECT_FALSE(steps->fingerUpgrade->activeSelf());
        EXPECT_TRUE(Panel()->backBtn->gameObject()->activeSelf());
        EXPECT_TRUE(TutorialController::CurrentAction()->waitTriggerToNextState)
            << "set again for the next tap";
        EXPECT_EQ(Step(), TutorialStep::EnterTrainATK) << "upgrading does not end the step";

        // Leaving the station is what ends the step. The check before it shows that the upgrade
        // alone did not.
        WalkOut();
        EXPECT_EQ(Step(), TutorialStep::EnterIO);
        EXPECT_TRUE(LineShown());
        EXPECT_EQ(LineTarget(), steps->targetIO);
        game.Step(1.0f);
    }
}

TEST_F(Tutorial, TheBackButtonGoesAfterTwoSecondsUnlessTheUpgradeIsTapped) {
    At(TutorialStep::EnterTrainATK);
    EnterStation("Arms1");
    GameObject* back = Panel()->backBtn->gameObject();
    // 2.0 s is 120 frames and the 0.2 s below adds 12, so the two checks close in on the moment
    // without depending on its exact frame.
    game.Step(2.0f);
    EXPECT_TRUE(back->activeSelf()) << "still there at 2.0 s";
    game.Step(0.2f);
    EXPECT_FALSE(back->activeSelf()) << "gone at 2.2 s: the new player upgrades first";
    ASSERT_TRUE(Press(Panel()->upgradeBtn));
    EXPECT_TRUE(back->activeSelf()) << "the upgrade brings it back";
    // Longer than the two-second delay, so a countdown still running after the upgrade would show
    // itself by hiding the button again.
    game.Step(3.0f);
    EXPECT_TRUE(back->activeSelf());
    WalkOut();

    // A second visit during the same step, with the upgrade tapped at once: the button stays.
    At(TutorialStep::EnterTrainATK);
    EnterStation("Arms2");
    // The tap falls at 1 s, halfway through the delay. The 3 s after it reach 4 s, well past the
    // point where the button would have gone.
    game.Step(1.0f);
    ASSERT_TRUE(Press(Panel()->upgradeBtn));
    game.Step(3.0f);
    EXPECT_TRUE(Panel()->backBtn->gameObject()->activeSelf());
}

TEST_F(Tutorial, AStationOutsideTheTrainingStepHidesTheLineUntilTheHeroIsOut) {
    At(TutorialStep::EnterIO);
    ASSERT_TRUE(LineShown());
    EnterStation("Magic1");
    EXPECT_FALSE(LineShown());
    EXPECT_FALSE(steps->fingerUpgrade->activeSelf()) << "no finger outside the training step";
    // Past the two seconds after which the training step hides the button, so this shows that the
    // countdown does not apply here.
    game.Step(3.0f);
    EXPECT_TRUE(Panel()->backBtn->gameObject()->activeSelf());
    WalkOut();
    EXPECT_EQ(Step(), TutorialStep::EnterIO);
    EXPECT_TRUE(LineShown());
    EXPECT_EQ(LineTarget(), steps->targetIO);
}

TEST_F(Tutorial, TheIoStepRefusesTheBattleRoyaleAndOpensTheIoPanel) {
    At(TutorialStep::EnterIO);
    StandOn(Marker("BattleRoyale"));
    EXPECT_FALSE(UIController::i->uIEnterBattleRoyale->activeSelf());
    EXPECT_EQ(Notes(), std::vector<std::string>{"先完成教程"});
    EXPECT_TRUE(LineShown());
    // Clears the refusal, so that the empty Notes() below speaks for the IO marker alone.
    LeaveMarker();

    StandOn(Marker("IO"));
    EXPECT_TRUE(UIController::i->uIEnterIO->activeSelf());
    EXPECT_TRUE(Notes().empty());
    EXPECT_FALSE(LineShown()) << "at the io marker the line has done its work";
    EXPECT_EQ(Step(), TutorialStep::EnterIO) << "the step ends back from the arena";
}

TEST_F(Tutorial, ShopAndBossMarkersAreRefusedInEveryStep) {
    for (const char* name : {"Shop", "Boss0", "Boss1"}) {
        TriggerOpenUI* marker = Marker(name);
        ASSERT_NE(marker, nullptr) << name;
        // A stand-in for a panel whose system has not registered it.
        if (!marker->ui) {
            marker->gameObject()->SetActive(true);
            game.StepFrames(1);  // it starts, finding no panel
            marker->ui = game.world().CreateGameObject("StandInPanel", UIController::i->MainUI->transform());
            // Off before the first visit, so finding it on later would mean that the marker had
            // opened it.
            marker->ui->SetActive(false);
        }
    }
    // Tries each pair of step and marker. LeaveMarker at the end of a round removes the pop-up, so
    // the next round's single text is its own.
    for (const ActionState& step : TutorialController::i->actionsTutorial) {
        for (const char* name : {"Shop", "Boss0", "Boss1"}) {
            SCOPED_TRACE(step.nameState + " at " + name);
            // The index alone: the steps' operations are not what is tried here.
            TutorialController::CurrentStateTutorial(IndexOf(step.nameState));
            StandOn(Marker(name));
            EXPECT_FALSE(Marker(name)->ui->activeSelf());
            EXPECT_EQ(Notes(), std::vector<std::string>{"先完成教程"});
            EXPECT_EQ(Step(), step.nameState);
            LeaveMarker();
        }
    }
}

TEST_F(Tutorial, TheLastStepFinishesAtOnceAndLeavesTheLineToTheBoss) {
    At(TutorialStep::EnterBoss2);
    EXPECT_FALSE(TutorialController::isTutorial());
    // The fallback is 1, the opposite of what is expected, so a key that was never saved fails the
    // check.
    EXPECT_EQ(game.SavedInt(SavedKeys::IsTutorial, 1), 0);
    EXPECT_TRUE(LineShown()) << "the line to the boss area stays";
    EXPECT_EQ(LineTarget(), steps->targetBoss);
    game.Step(2.0f);
    EXPECT_TRUE(LineShown());

    // It leads to the first boss station; the fight there ends it for good.
    StandOn(Marker("Boss0"));
    ASSERT_TRUE(game.Tap("MainCanvas/UiEnterBoss/Card/FightBtn"));
    game.Step(2.5f);
    ASSERT_EQ(GameManager::i->currentMiniGame, CurrentMiniGame::Boss);
    EXPECT_FALSE(LineShown()) << "gone when the boss arena opens";
    // The damage equals all the health the hero has left, so one blow loses the fight.
    hero->characterCombatManager->TakeDamage(hero->characterStats->baseStats.hpCurrent, Vector3::up(),
                                             nullptr, true);
    game.Step(3.5f);  // a second to the panel, two more to its no-thanks button
    // Tap returns false for a missing or hidden element, so this line checks that the panel is up
    // and also closes it.
    EXPECT_TRUE(game.Tap("MainCanvas/UiEndBoss/Card/NotksBtn")) << "an ordinary fight's result panel";
    game.Step(2.5f);
    EXPECT_EQ(GameManager::i->currentMiniGame, CurrentMiniGame::None);
    EXPECT_FALSE(LineShown()) << "and it does not come back";
}

TEST_F(Tutorial, TheLineRunsOverTheWalkableGroundFromTheHeroToTheTarget) {
    At(TutorialStep::EnterBattleRoyale);
    ASSERT_TRUE(LineShown());
    const auto& points = Line()->Path->positions;
    const Vector3 target = steps->targetBattleRoyale->position();
    const Vector3 at = hero->transform()->position();
    // Compares positions on the ground only. The points come in by value, so clearing their height
    // leaves the path itself alone.
    auto flat = [](Vector3 a, Vector3 b) {
        a.y = b.y = 0;
        return Vector3::Distance(a, b);
    };
    // The path runs backwards, from the target at the front to the hero at the back, which is why
    // the check after the teleport reads back().
    EXPECT_LT(flat(points.front(), target), 80.0f) << "it starts at the target";
    EXPECT_LT(flat(points.back(), at), 80.0f) << "and ends at the hero";
    EXPECT_FALSE(game.log().Contains("CantTakeNavMesh", LogLevel::Warning));
    // The texture runs along it.
    const float before = Line()->Path->textureOffset;
    game.Step(0.5f);
    EXPECT_NE(Line()->Path->textureOffset, before);
    // It follows the hero.
    hero->Teleport({-600, 0, 200});
    game.Step(0.5f);
    EXPECT_LT(flat(Line()->Path->positions.back(), hero->transform()->position()), 80.0f);
}

}  // namespace
