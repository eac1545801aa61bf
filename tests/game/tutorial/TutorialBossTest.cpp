// The tutorial's first step: the boss fight a fresh install opens with, its pages over the fight, the boss
// that stands idle while the pages are up and for a while after, a new hero's win by punching alone, and
// the end of the fight either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterStats.h"
#include "combat/boss/BossManager.h"
#include "core/TutorialStep.h"
#include "core/data/DataController.h"
#include "modes/boss/BossController.h"
#include "tests/game/tutorial/TutorialFixture.h"

namespace {

class TutorialBoss : public TutorialFixture {
protected:
    void SetUp() override { Boot(); }
    BossController* Fight() {
        return dynamic_cast<BossController*>(ArenaController::Of(CurrentMiniGame::Boss));
    }
    BossManager* Boss() { return Fight() ? Fight()->currentBoss.get() : nullptr; }
    GameObject* Overlay() { return TutorialController::i->actionsTutorial[0].tutUI; }
    bool InFight() { return GameManager::i->currentMiniGame == CurrentMiniGame::Boss; }
    // The overlay's children shown now (the pages and the tap hint), by name.
    std::vector<std::string> Shown() {
        std::vector<std::string> names;
        Transform* pages = Overlay()->transform();
        for (int k = 0; k < pages->childCount(); ++k)
            if (pages->GetChild(k)->gameObject()->activeSelf()) names.push_back(pages->GetChild(k)->name());
        return names;
    }
    bool TapOverlay() { return Press(Overlay()->GetComponent<Button>()); }
    double BossHp() { return Boss()->characterStats->baseStats.hpCurrent; }
    double HeroHp() { return hero->characterStats->baseStats.hpCurrent; }
    Vector3 BossAt() { return Boss()->transform()->position(); }
    // Next to the boss (its body keeps the hero some 85 from its centre), punching.
    bool WalkToBoss() {
        return WalkTo([this] { return BossAt(); }, 110.0f, 20.0f);
    }
};

TEST_F(TutorialBoss, AFreshInstallOpensInTheFightWithThePagesAndAnIdleBoss) {
    ASSERT_EQ(Step(), TutorialStep::EnterBoss);
    ASSERT_TRUE(InFight()) << "the first run opens in the fight";
    const double money = GameManager::money();
    ASSERT_NE(Boss(), nullptr);
    EXPECT_EQ(Fight()->currentIdBoss, TutorialSteps::kTutorialBoss);
    EXPECT_EQ(Fight()->statusMiniGame, StatusMiniGame::Started);
    EXPECT_FALSE(game.IsVisible("MainCanvas/UIBooster")) << "no booster offer in the tutorial";
    EXPECT_TRUE(Overlay()->activeInHierarchy());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Page0", "TapHint"}));
    EXPECT_FALSE(LineShown()) << "no guide line in the fight";

    // With the pages up the boss stays where it stands.
    const Vector3 placed = BossAt();
    game.Step(8.0f);
    EXPECT_LT(Vector3::Distance(BossAt(), placed), 1.0f);
    EXPECT_EQ(HeroHp(), hero->characterStats->baseStats.hpMax);

    ASSERT_TRUE(TapOverlay());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Page1", "TapHint"}));
    ASSERT_TRUE(TapOverlay());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Page2", "TapHint"}));
    ASSERT_TRUE(TapOverlay());
    EXPECT_FALSE(Overlay()->activeSelf()) << "the third tap lets the player fight";

    // The hero walks up and punches; the boss takes it for a while before it fights back.
    ASSERT_TRUE(WalkToBoss());
    const double fresh = BossHp();
    game.Step(2.5f);
    EXPECT_LT(BossHp(), fresh) << "the hero's punches land";
    EXPECT_EQ(HeroHp(), hero->characterStats->baseStats.hpMax) << "the boss is still idle";
    EXPECT_LT(Vector3::Distance(BossAt(), placed), 1.0f);
    EXPECT_TRUE(Fight()->isTutorial);
    // Blows slow the game's time down for a moment, so its 7 s take longer here.
    for (int frame = 0; frame < 60 * 15 && Fight()->isTutorial; ++frame)
        game.StepFrames(1);
    EXPECT_FALSE(Fight()->isTutorial) << "some time after the last page the boss fights";

    // The boss fights with the tutorial's own figures, not its row's level.
    EXPECT_EQ(Boss()->characterStats->baseStats.hpMax, Fight()->tutorialBoss.hpMax);
    EXPECT_EQ(Boss()->characterStats->baseStats.damageTotal, Fight()->tutorialBoss.damage);

    // The hero keeps punching and wins, hit as it is; the tutorial moves on without any panel.
    for (int frame = 0; frame < 60 * 90 && InFight() && Step() == TutorialStep::EnterBoss; ++frame) {
        if (!game.IsVisible("MainCanvas/UiEndBoss") && !game.IsVisible("MainCanvas/UIRevive")) {
            game.StepFrames(1);
            continue;
        }
        FAIL() << "a result or revive panel in the tutorial's fight";
    }
    EXPECT_EQ(Step(), TutorialStep::EnterTrainATK);
    EXPECT_EQ(game.SavedInt(SavedKeys::CurrentStateTutorial, -1), 1);
    EXPECT_DOUBLE_EQ(Fight()->DamageShare(), 1.0) << "the boss fell";
    EXPECT_GT(HeroHp(), 0.0) << "the new hero stood";
    EXPECT_LT(HeroHp(), hero->characterStats->baseStats.hpMax) << "the boss hit back";
    EXPECT_FALSE(LineShown()) << "not while the fight is still on the screen";
    game.Step(2.0f);
    EXPECT_FALSE(InFight()) << "back in the hub";
    EXPECT_FALSE(game.IsVisible("MainCanvas/UiEndBoss"));
    EXPECT_TRUE(LineShown()) << "in the hub the line leads to the training";
    EXPECT_EQ(LineTarget(), steps->targetTrain);
    EXPECT_FALSE(game.log().Contains("CantTakeNavMesh", LogLevel::Warning))
        << "the line was drawn in the hub";
    EXPECT_EQ(game.SavedInt(SavedKeys::AvailbleBoss), 0) << "the tutorial's fight opens no boss";
    // It pays what a won fight with its boss pays, enough for the first lesson the next step points at.
    const LevelBoss& row = Fight()->levelBosses[TutorialSteps::kTutorialBoss];
    EXPECT_DOUBLE_EQ(GameManager::money() - money, row.moneyReward);
    EXPECT_GE(GameManager::money(), DataController::i->GetPriceLesoon(TypeTrainZone::Arms, 0));
}

// Either side falling ends the step the same way.
TEST_F(TutorialBoss, TheStepEndsWhicheverSideFalls) {
    for (const bool heroWins : {true, false}) {
        SCOPED_TRACE(heroWins ? "the boss falls" : "the hero falls");
        if (!heroWins) At(TutorialStep::EnterBoss);
        ASSERT_TRUE(InFight());
        const double money = GameManager::money();
        for (int k = 0; k < 3; ++k)
            ASSERT_TRUE(TapOverlay());
        CharacterStats* stats = hero->characterStats;
        if (heroWins) {
            stats->baseStats.damageTotal = Boss()->characterStats->baseStats.hpMax;
            ASSERT_TRUE(WalkToBoss());
        } else {
            // It stays away and is struck down by a blow it cannot take.
            stats->baseStats.hpCurrent = 1;
            hero->characterCombatManager->TakeDamage(1, Vector3::forward(), Boss(), false);
        }
        for (int frame = 0; frame < 60 * 30 && Step() == TutorialStep::EnterBoss; ++frame)
            game.StepFrames(1);
        EXPECT_EQ(Step(), TutorialStep::EnterTrainATK);
        game.Step(2.0f);
        EXPECT_FALSE(InFight());
        EXPECT_FALSE(game.IsVisible("MainCanvas/UiEndBoss"));
        EXPECT_FALSE(game.IsVisible("MainCanvas/UIRevive"));
        EXPECT_TRUE(LineShown());
        EXPECT_EQ(game.SavedInt(SavedKeys::AvailbleBoss), 0);
        EXPECT_GT(stats->baseStats.hpCurrent, 0) << "the hero is back on its feet";
        // A win pays the boss's money; a loss without a blow landed the loss floor.
        const double reward = Fight()->levelBosses[TutorialSteps::kTutorialBoss].moneyReward;
        EXPECT_DOUBLE_EQ(GameManager::money() - money, heroWins ? reward : BossController::kLossMoneyFloor);
    }
}

TEST_F(TutorialBoss, ARestartDuringTheFightOpensItAgainFromTheFirstPage) {
    ASSERT_TRUE(TapOverlay());
    ASSERT_TRUE(TapOverlay());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Page2", "TapHint"}));
    game.Restart();
    Boot();
    EXPECT_EQ(Step(), TutorialStep::EnterBoss);
    EXPECT_TRUE(InFight());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Page0", "TapHint"}));
    EXPECT_TRUE(Fight()->isTutorial) << "idle again";
}

}  // namespace
