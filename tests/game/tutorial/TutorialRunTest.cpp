// The whole first run as a new player plays it: from a fresh install through every step of the tutorial
// to its end by the stick and taps on the screen only, with a relaunch in the middle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterStats.h"
#include "combat/boss/BossManager.h"
#include "core/TutorialStep.h"
#include "core/data/DataController.h"
#include "modes/boss/BossController.h"
#include "services/AdManager.h"
#include "tests/game/tutorial/TutorialFixture.h"

namespace {

class TutorialRun : public TutorialFixture {
protected:
    void SetUp() override { Boot(); }

    CurrentMiniGame Mode() { return GameManager::i->currentMiniGame; }
    // Frames, one at a time, with the saved step index read after each: it may only move forward.
    void Frames(int frames) {
        for (int k = 0; k < frames; ++k) {
            game.StepFrames(1);
            Record();
        }
    }
    void Record() {
        const int index = game.SavedInt(SavedKeys::CurrentStateTutorial, 0);  // unwritten on a fresh save
        if (seen.empty() || seen.back() != index) seen.push_back(index);
    }
    // Frames until pred holds; false after `seconds`.
    bool Until(const std::function<bool()>& pred, float seconds) {
        for (int k = 0; k < static_cast<int>(seconds * 60.0f); ++k) {
            if (pred()) return true;
            Frames(1);
        }
        return pred();
    }
    bool TapWhenShown(const std::string& path, float seconds = 5.0f) {
        if (!Until([&] { return game.IsVisible(path); }, seconds)) return false;
        const bool tapped = game.Tap(path);
        Record();
        return tapped;
    }
    float FlatDistance(Vector3 to) {
        Vector3 d = to - hero->transform()->position();
        d.y = 0;
        return d.magnitude();
    }
    // Walks along the guide line, corner by corner, up to its end at the target (or until something
    // solid there stops the hero), lets go of the stick and waits for `arrived`; false when it does not
    // hold within `seconds`.
    bool FollowLine(const std::function<bool()>& arrived, float seconds) {
        Transform* target = LineTarget();
        if (!target || !LineShown()) return false;
        const int frames = static_cast<int>(seconds * 60.0f);
        int k = 0, stuck = 0;
        bool walked = false;
        for (; k < frames && !arrived() && FlatDistance(target->position()) > 35.0f && stuck < 20; ++k) {
            const auto& points = Line()->Path->positions;
            // The line runs from the target (its first point) to where the hero stood at its last update
            // (its last point, left behind as the hero walks on): the next corner is the last one before.
            Vector3 next = target->position();
            for (size_t p = points.size() > 1 ? points.size() - 1 : 0; p-- > 0;)
                if (FlatDistance(points[p]) > 40.0f) {
                    next = points[p];
                    break;
                }
            const Vector3 before = hero->transform()->position();
            PushStickToward(next);
            Frames(1);
            // Stopped once it walked: something solid. (Back from a fight it stands a moment first.)
            const bool still = Vector3::Distance(before, hero->transform()->position()) < 0.5f;
            walked = walked || !still;
            stuck = walked && still ? stuck + 1 : 0;
        }
        hands->ReleaseStick();
        return Until(arrived, std::max(3.0f, seconds - static_cast<float>(k) / 60.0f));
    }
    // In an arena: the hero stands and punches whatever comes until it falls or wins and the result panel
    // offers its no-thanks button; then back to the hub.
    bool FightToTheEnd(const std::string& result, float seconds) {
        if (!TapWhenShown(result + "NotksBtn", seconds)) return false;
        return Until([&] { return Mode() == CurrentMiniGame::None; }, 5.0f);
    }

    std::vector<int> seen;
};

TEST_F(TutorialRun, ANewPlayerPlaysItThroughByStickAndTaps) {
    const double startMoney = GameManager::money();
    Record();
    ASSERT_EQ(Step(), TutorialStep::EnterBoss);

    // 1. The fight: three taps through the pages, then up to the boss and punching until it is over.
    ASSERT_EQ(Mode(), CurrentMiniGame::Boss);
    GameObject* pages = TutorialController::i->actionsTutorial[0].tutUI;
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(Press(pages->GetComponent<Button>()));
        Record();
    }
    ASSERT_FALSE(pages->activeSelf());
    auto* fight = dynamic_cast<BossController*>(ArenaController::Of(CurrentMiniGame::Boss));
    ASSERT_TRUE(WalkTo([&] { return fight->currentBoss->transform()->position(); }, 110.0f, 20.0f));
    ASSERT_TRUE(Until([&] { return Step() != TutorialStep::EnterBoss; }, 120.0f)) << "the fight ends";
    EXPECT_DOUBLE_EQ(fight->DamageShare(), 1.0) << "the new hero wins by punching";
    EXPECT_GT(hero->characterStats->baseStats.hpCurrent, 0.0);
    ASSERT_TRUE(Until([&] { return Mode() == CurrentMiniGame::None; }, 5.0f));

    // 2. Training: along the line into the arms station, the upgrade the finger points at, and out.
    ASSERT_EQ(Step(), TutorialStep::EnterTrainATK);
    ASSERT_TRUE(Until([&] { return LineShown(); }, 1.0f));
    EXPECT_EQ(LineTarget(), steps->targetTrain);
    ASSERT_TRUE(FollowLine([&] { return Training()->isTraining; }, 40.0f)) << "the line leads to a station";
    ASSERT_TRUE(steps->fingerUpgrade->activeInHierarchy());
    EXPECT_GE(GameManager::money(), DataController::i->GetPriceLesoon(TypeTrainZone::Arms, 0))
        << "the fight paid for the first lesson";
    const int lessonBefore = game.SavedInt(SavedKeys::PlayerLevelArms, 0);
    ASSERT_TRUE(Press(Panel()->upgradeBtn));
    EXPECT_EQ(game.SavedInt(SavedKeys::PlayerLevelArms, 0), lessonBefore + 1)
        << "the first lesson is affordable";
    Frames(60);
    ASSERT_TRUE(Press(Panel()->backBtn));
    ASSERT_TRUE(Until([&] { return Step() == TutorialStep::EnterIO; }, 15.0f));

    // A relaunch here comes back to the io step, line and all.
    game.Restart();
    Boot();
    Record();
    EXPECT_EQ(Step(), TutorialStep::EnterIO);
    EXPECT_EQ(Mode(), CurrentMiniGame::None);
    ASSERT_TRUE(Until([&] { return LineShown(); }, 1.0f));
    EXPECT_EQ(LineTarget(), steps->targetIO);
    const float interHeld = AdManager::instance->currentTimeInter;
    Frames(120);
    EXPECT_EQ(AdManager::instance->currentTimeInter, interHeld) << "no timed advert during the tutorial";

    // 3. The io arena: along the line to its marker, fight, and back.
    ASSERT_EQ(LineTarget(), steps->targetIO);
    ASSERT_TRUE(FollowLine([&] { return UIController::i->uIEnterIO->activeSelf(); }, 40.0f))
        << "the line leads to the io marker";
    ASSERT_TRUE(TapWhenShown("MainCanvas/UIEnterIo/Card/FightBtn"));
    ASSERT_TRUE(Until([&] { return Mode() == CurrentMiniGame::IO; }, 5.0f));
    EXPECT_FALSE(LineShown());
    ASSERT_TRUE(FightToTheEnd("MainCanvas/UiEndIo/Card/", 240.0f)) << "the io fight ends";
    ASSERT_TRUE(Until([&] { return Step() == TutorialStep::EnterBattleRoyale; }, 2.0f));

    // 4. The battle royale the same way.
    ASSERT_TRUE(Until([&] { return LineShown() && LineTarget() == steps->targetBattleRoyale; }, 1.0f));
    ASSERT_TRUE(FollowLine([&] { return UIController::i->uIEnterBattleRoyale->activeSelf(); }, 40.0f))
        << "the line leads to its marker";
    ASSERT_TRUE(TapWhenShown("MainCanvas/UiEnterBattleRoyale/Card/FightBtn"));
    ASSERT_TRUE(Until([&] { return Mode() == CurrentMiniGame::BattleRoyale; }, 5.0f));
    ASSERT_TRUE(FightToTheEnd("MainCanvas/UiEndBattleRoyale/Card/", 240.0f)) << "the match ends";

    // 5. The last step ends the tutorial at once; the line leads on to the first boss.
    ASSERT_TRUE(Until([&] { return !TutorialController::isTutorial(); }, 2.0f));
    EXPECT_EQ(game.SavedInt(SavedKeys::IsTutorial, 1), 0);
    Frames(30);
    EXPECT_TRUE(LineShown());
    EXPECT_EQ(LineTarget(), steps->targetBoss);
    const int count = static_cast<int>(TutorialController::i->actionsTutorial.size());
    std::vector<int> forward;
    for (int k = 0; k <= count; ++k)
        forward.push_back(k);
    EXPECT_EQ(seen, forward) << "every step once, in order, never back";

    // The hub as it is from now on: what the fights paid is saved, the timed adverts run.
    EXPECT_GT(GameManager::money(), startMoney);
    game.Restart();
    Boot();
    EXPECT_EQ(game.SavedInt(SavedKeys::IsTutorial, 1), 0);
    EXPECT_EQ(Mode(), CurrentMiniGame::None) << "no fight opens any more";
    EXPECT_GT(GameManager::money(), startMoney);
    const float interNow = AdManager::instance->currentTimeInter;
    game.Step(2.0f);
    EXPECT_NE(AdManager::instance->currentTimeInter, interNow) << "the interstitial's clock runs";
}

}  // namespace
