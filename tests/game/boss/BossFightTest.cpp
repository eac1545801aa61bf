// The boss as a fighter: its stats from its level, the punch series and the rest, the tutorial's passive
// boss; the ladder's progress; the entry panel's colours.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerManager.h"
#include "combat/PlayerStats.h"
#include "combat/boss/BossCombatManager.h"
#include "combat/boss/BossManager.h"
#include "combat/boss/IdleBossState.h"
#include "core/BossProgress.h"
#include "core/SavedKeys.h"
#include "core/data/DataController.h"
#include "modes/boss/BossController.h"
#include "modes/boss/UiEnterBoss.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Text.h"
#include "tests/game/boss/BossFixture.h"

namespace {

class BossFightTest : public BossFixture {};

// Row levels count from 1 and lessons from 0, so level 1 reads lesson 0 and level 101 reads lesson
// 100. Level 0 is clamped up to lesson 0, and 1000000 down to the last row.
TEST_F(BossFightTest, StatsComeFromTheLessonTablesAtTheBossRowsLevelClampedIntoThem) {
    struct Case {
        int rowLevel;
        int lesson;  // -1: the table's last row
        double exp;
    };
    for (const Case& c : {Case{1, 0, 5}, Case{0, 0, 5}, Case{101, 100, 10}, Case{1000000, -1, 0}}) {
        SCOPED_TRACE(c.rowLevel);
        Boot();
        const int rows = static_cast<int>(DataController::i->dataLevel.Arms.size());
        // The last row is resolved here because the table's size is known only once the game has
        // booted.
        const int lesson = c.lesson < 0 ? rows - 1 : c.lesson;
        // The level is changed before the fight is entered, since the boss takes its stats on
        // entry.
        boss()->levelBosses[0].level = c.rowLevel;
        EnterFight(0);
        Attribute a;
        a.levelArms = a.levelMagic = a.levelBody = lesson;
        // The base damage comes from the game's own table, so the test fixes the boss's multiples
        // of it, 2 for damage and 30 for hit points, and not the table's contents.
        const double d = DataController::i->CheckAttribue(a, 0).damageBase;
        const BaseStats& s = fighter()->characterStats->baseStats;
        EXPECT_DOUBLE_EQ(s.damageTotal, 2 * d);
        EXPECT_DOUBLE_EQ(s.hpMax, 30 * d);
        EXPECT_DOUBLE_EQ(s.hpCurrent, 30 * d);
        EXPECT_EQ(fighter()->levelCurrent, lesson / 100);
        // The division is between integers: lesson 100 gives 1 * 5 + 5 = 10, while lessons 0 to 99
        // all give 5.
        EXPECT_DOUBLE_EQ(fighter()->info.rewardExpOnKill, (lesson / 100) * 5.0 + 5.0);
        // The power and the product are taken in float and widened afterwards. Doing them in
        // double would give slightly different digits and fail the exact comparison at higher
        // lessons. Lesson 0 gives 1 * 80 = 80.
        EXPECT_DOUBLE_EQ(fighter()->info.rewardMoneyOnKill,
                         static_cast<double>(std::pow(1.025f, static_cast<float>(lesson)) * 80.0f));
        if (c.rowLevel == 1) {
            EXPECT_DOUBLE_EQ(fighter()->info.rewardMoneyOnKill, 80.0);
        }
        // The entry panel previews the same numbers.
        EXPECT_DOUBLE_EQ(boss()->tempBaseStats.damageTotal, s.damageTotal);
        EXPECT_DOUBLE_EQ(boss()->tempBaseStats.hpMax, s.hpMax);
        // The message must appear for levels 0 and 1000000, and must be absent for 1 and 101.
        EXPECT_EQ(game->log().Contains("outside the lesson table"), c.rowLevel == 0 || c.lesson < 0);
    }
}

TEST_F(BossFightTest, TheThirdPunchDoublesAndKnocksDownThenTheBossRests) {
    Boot();
    // No skill gets in the way of the punches.
    DataController::i->skillBossData.skillInfo[0].coolDown = 1000.0f;
    EnterFight(0);
    HoldHero();
    PlaceHeroBeforeBoss(70.0f);
    BossCombatManager* c = combat();
    std::vector<std::pair<double, double>> blows;  // (time, blows of damage)
    std::vector<bool> knockedDown;
    double hp = HeroHp();
    // Stops at the fourth blow, or after 1200 frames if the boss does not deliver that many.
    for (int frame = 0; frame < 60 * 20 && blows.size() < 4; ++frame) {
        game->StepFrames(1);
        // A blow is recognised by the drop in hit points since the last recorded value. Its size
        // has to be measured before `hp` moves down to the new value.
        if (HeroHp() < hp) {
            blows.push_back({Time::time(), BlowsSince(hp)});
            // Read in the frame the drop is seen and pushed together with the blow, so both
            // vectors share one index.
            knockedDown.push_back(hero()->characterCombatManager->stunned);
            hp = HeroHp();
        }
        // The hero stays where the series can reach it.
        if (hero()->characterCombatManager->stunned) continue;
        // The hero is put back at 70 only after drifting beyond 90, so it is not teleported every
        // frame. The helper steps a frame itself; a blow landing in that frame is still found on
        // the next pass, because `hp` has not changed.
        if (Vector3::Distance(hero()->transform()->position(), fighter()->transform()->position()) > 90.0f)
            PlaceHeroBeforeBoss(70.0f);
    }
    ASSERT_EQ(blows.size(), 4u) << "a series of three and the first of the next";
    EXPECT_NEAR(blows[0].second, 1.0, 1e-6);
    EXPECT_NEAR(blows[1].second, 1.0, 1e-6);
    EXPECT_NEAR(blows[2].second, 2.0, 1e-6) << "the third punch deals double";
    EXPECT_FALSE(knockedDown[0]);
    EXPECT_FALSE(knockedDown[1]);
    EXPECT_TRUE(knockedDown[2]) << "and knocks down";
    EXPECT_NEAR(blows[3].second, 1.0, 1e-6) << "a new series";
    // The pause is what separates two series: the fourth blow waits at least the boss's delay
    // after the third, while the second follows the first sooner than that.
    EXPECT_GE(blows[3].first - blows[2].first, c->delayAfterPunchOrSkill) << "after the rest";
    EXPECT_LT(blows[1].first - blows[0].first, c->delayAfterPunchOrSkill);
}

TEST_F(BossFightTest, InTheTutorialTheBossStaysIdle) {
    Boot();
    // Set before the entry, so the boss is passive from its first frame.
    boss()->isTutorial = true;
    EnterFight(4);
    HoldHero();
    PlaceHeroBeforeBoss(70.0f);
    const double hp = HeroHp();
    const Vector3 at = fighter()->transform()->position();
    RunGame(12.0);  // past its skill's cooldown
    EXPECT_EQ(HeroHp(), hp);
    EXPECT_NE(dynamic_cast<IdleBossState*>(fighter()->currentState), nullptr);
    EXPECT_LT(Vector3::Distance(fighter()->transform()->position(), at), 1.0f);
    EXPECT_FALSE(fighter()->isUsingSkill);
    // The same fight goes on with the flag cleared. A hit now shows that the hero stood where the
    // boss could get at it, so the quiet 12 seconds came from the flag and not from the setup.
    boss()->isTutorial = false;
    EXPECT_TRUE(RunUntil([&] { return HeroHp() < hp; }, 15.0)) << "released, it fights";
}

TEST_F(BossFightTest, TheLadderOnlyRisesAndASavedValueOutsideItIsClamped) {
    Boot();
    const int bosses = static_cast<int>(boss()->levelBosses.size());
    EXPECT_EQ(BossProgress::Available(), 0);
    // The saved value is the highest boss open to the hero, one above the boss beaten: 2 gives 3.
    // Beating the last boss saves the ladder's size, one past the last index, and that value is
    // still valid.
    BossProgress::Beaten(2);
    EXPECT_EQ(game->SavedInt(SavedKeys::AvailbleBoss), 3);
    BossProgress::Beaten(0);
    EXPECT_EQ(game->SavedInt(SavedKeys::AvailbleBoss), 3) << "beating boss 0 again keeps boss 3 open";
    BossProgress::Beaten(bosses - 1);
    EXPECT_EQ(game->SavedInt(SavedKeys::AvailbleBoss), bosses);
    for (auto [saved, read] : {std::pair{99, bosses}, std::pair{-4, 0}}) {
        SCOPED_TRACE(saved);
        // Written straight to the preferences, past BossProgress::Beaten, to stand for a save
        // holding a value the ladder would not produce.
        PlayerPrefs::SetInt(SavedKeys::AvailbleBoss, saved);
        EXPECT_EQ(BossController::AvailableBoss(), read);
    }
    EXPECT_TRUE(game->log().Contains("outside the boss ladder"));
}

// The stronger side is green, the weaker red, and equal values leave both white. Attack and hit
// points are judged apart, so the first case has white attacks beside a red and a green hit point
// text.
TEST_F(BossFightTest, EntryPanelColoursEachPairByTheStrongerSide) {
    Boot();
    const Color green = UiEnterBoss::HexToColor("#7FF46B"), red = UiEnterBoss::HexToColor("#FF6C67"),
                white = Color::white();
    struct Case {
        double atkShare, hpShare;  // the hero's against the boss's
        Color heroAtk, bossAtk, heroHp, bossHp;
    };
    for (const Case& c : {Case{1.0, 0.5, white, white, red, green}, Case{0.5, 2.0, red, green, green, red},
                          Case{2.0, 1.0, green, red, white, white}}) {
        SCOPED_TRACE(c.atkShare);
        // Fills tempBaseStats, from which the hero's stats are then derived.
        ASSERT_TRUE(boss()->GetDataBoss(1));
        BaseStats& mine = hero()->playerStats->baseStats;
        // The shares 0.5, 1 and 2 are powers of two, so the products are exact and a share of 1
        // gives true equality, which the white case depends on.
        mine.damageTotal = boss()->tempBaseStats.damageTotal * c.atkShare;
        mine.hpMax = boss()->tempBaseStats.hpMax * c.hpShare;
        boss()->uiEnterBoss->gameObject()->SetActive(true);
        boss()->uiEnterBoss->GetDataBoss(1);
        const UiEnterBoss& panel = *boss()->uiEnterBoss;
        EXPECT_EQ(panel.enemyName->text, boss()->levelBosses[1].nameBoss);
        EXPECT_EQ(panel.playerAtkText->color, c.heroAtk);
        EXPECT_EQ(panel.enemyAtkText->color, c.bossAtk);
        EXPECT_EQ(panel.playerHpText->color, c.heroHp);
        EXPECT_EQ(panel.enemyHpText->color, c.bossHp);
        EXPECT_TRUE(boss()->renderTexture->activeSelf()) << "the live view is up";
        game->StepFrames(1);
        // The panel opens three times in one game, so a model left over from an earlier pass would
        // make this 2 or more.
        EXPECT_EQ(boss()->bossRenderPosition->childCount(), 1) << "one preview model";
        boss()->uiEnterBoss->gameObject()->SetActive(false);
        game->StepFrames(1);
        EXPECT_FALSE(boss()->renderTexture->activeSelf()) << "hidden with the panel";
    }
    // Checked before the malformed strings below, so it covers the colours the panel itself asked
    // for. The first bad string is a digit short and the second holds letters that are not
    // hexadecimal; both fall back to white.
    EXPECT_FALSE(game->log().Contains("Invalid hex color string"));
    EXPECT_EQ(UiEnterBoss::HexToColor("#12345"), white);
    EXPECT_EQ(UiEnterBoss::HexToColor("zz0000"), white);
    EXPECT_TRUE(game->log().Contains("Invalid hex color string"));
}

}  // namespace
