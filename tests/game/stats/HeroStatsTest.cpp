/*
 * Boots a whole game in a harness and checks how lesson levels, the hand and experience become the
 * hero's combat stats and the level display on the HUD. Tests change saved values, grant
 * experience or set fields on the hero, then compare the live stats, the HUD texts and the saved
 * keys with numbers worked out from the data tables. A changed save or field shows in the stats
 * after a refresh such as GetLevelPlayer, or after a restart followed by Boot, so that step has to
 * come before the comparison.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/PlayerManager.h"
#include "combat/PlayerStats.h"
#include "combat/skins/PlayerSkinManager.h"
#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "core/data/DataController.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/effects/EffectManager.h"
#include "presentation/effects/FlyingStuff.h"
#include "services/CDInter.h"
#include "tests/harness/GameHarness.h"

namespace {

// The game after its loading screen, with the hero of the Game scene.
class HeroStatsTest : public ::testing::Test {
protected:
    void SetUp() override { Boot(); }
    // Kept apart from SetUp so that a test can boot again after a restart, which also replaces the
    // hero pointer. An ASSERT leaves just the function it stands in; when that happens within
    // SetUp, gtest skips the test body.
    void Boot() {
        game.Step(5.5f);
        ASSERT_NE(GameManager::i, nullptr);
        hero = GameManager::i->player;
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(hero->playerStats, nullptr);
    }
    const DataController& data() const { return *DataController::i; }
    // The price of leaving a level stands in the row above it: Required(0) reads Level[1]. There
    // is no bounds check, so the level must be below TopLevel().
    double Required(int level) const {
        return data().dataLevel.Level[static_cast<size_t>(level) + 1].expRequired;
    }
    // Levels count from 0, so a table of N rows ends at level N - 1.
    int TopLevel() const { return static_cast<int>(data().dataLevel.Level.size()) - 1; }
    double Exp() const { return hero->playerLevel.expCurrent.Get(); }
    std::string Percent() { return game.TextAt("MainCanvas/HUD/Exp/Bar/Percent"); }
    std::string LevelShown() { return game.TextAt("MainCanvas/HUD/Exp/Icon/Level"); }

    GameHarness game;
    PlayerManager* hero = nullptr;
};

void ExpectSameStats(const BaseStats& actual, const BaseStats& expected) {
    EXPECT_DOUBLE_EQ(actual.damageTotal, expected.damageTotal);
    EXPECT_DOUBLE_EQ(actual.damageBuffAmount, expected.damageBuffAmount);
    EXPECT_DOUBLE_EQ(actual.magicDamageTotal, expected.magicDamageTotal);
    EXPECT_DOUBLE_EQ(actual.hpMax, expected.hpMax);
    // Current health is compared with the expected maximum, so this helper fits a hero whose stats
    // were just refreshed and who has taken no damage since.
    EXPECT_DOUBLE_EQ(actual.hpCurrent, expected.hpMax);
}

TEST_F(HeroStatsTest, FreshHeroStartsAtTheFirstLevelWithTheFirstLessonRows) {
    EXPECT_EQ(hero->levelCurrent.Get(), 0);
    EXPECT_EQ(Exp(), 0.0);
    EXPECT_EQ(hero->playerLevel.expRequired, Required(0));
    ExpectSameStats(hero->playerStats->baseStats, data().CheckAttribue(Attribute{0, 0, 0}, 0));
    // The HUD counts levels from 1 while the saved level counts from 0.
    EXPECT_EQ(LevelShown(), "1");
    EXPECT_EQ(Percent(), "0%");
    EXPECT_TRUE(game.IsVisible("MainCanvas/HUD/Exp"));
}

TEST_F(HeroStatsTest, SavedLessonLevelsAndHandGiveTheHeroItsStatsAtStart) {
    PlayerPrefs::SetInt(SavedKeys::PlayerLevelArms, 12);
    PlayerPrefs::SetInt(SavedKeys::PlayerLevelMagic, 5);
    PlayerPrefs::SetInt(SavedKeys::PlayerLevelBody, 30);
    PlayerPrefs::SetInt(SavedKeys::PlayerIdHands, 4);
    // The hand follows the hero level, so the level is the one that brings hand 4.
    PlayerPrefs::SetInt(SavedKeys::LevelCurrent, DataController::Tables().infoHands.at(4).levelHands);
    // The saved values are read as the game starts, so they have to be written before this
    // restart. Boot then steps through loading and picks up the new hero.
    game.Restart();
    Boot();
    PlayerStats& stats = *hero->playerStats;
    EXPECT_EQ(stats.attribute.levelArms, 12);
    EXPECT_EQ(stats.attribute.levelMagic, 5);
    EXPECT_EQ(stats.attribute.levelBody, 30);
    const BaseStats expected = data().CheckAttribue(Attribute{12, 5, 30}, 4);
    ExpectSameStats(stats.baseStats, expected);
    EXPECT_GT(stats.baseStats.damageBuffAmount, 0) << "hand 4 multiplies damage";
    // The lessons add up to 12 + 5 + 30 = 47, and 47 / 3 = 15.67 is floored to 15.
    EXPECT_EQ(stats.FindTBCLevel(), 15);

    // A lesson bought: the refresh reads the new level and starts at full health again.
    stats.baseStats.hpCurrent = 1;
    stats.levelArms = 13;
    hero->GetLevelPlayer();
    // Current health was set to 1 above, so this passes only if the refresh refilled it to the
    // maximum.
    ExpectSameStats(stats.baseStats, data().CheckAttribue(Attribute{13, 5, 30}, 4));
    // With the bought lesson the sum is 48, and 48 / 3 gives exactly 16.
    EXPECT_EQ(CDInter::HeroLevel(), 16);
}

TEST_F(HeroStatsTest, NoDamageSwitchZeroesTheHeroDamage) {
    hero->playerStats->testStats.noDamage = true;
    // The switch does nothing by itself; it takes effect when the stats are worked out again.
    hero->GetStatsPlayer();
    EXPECT_EQ(hero->playerStats->baseStats.damageTotal, 0.0);
    EXPECT_GT(hero->playerStats->baseStats.hpMax, 0.0);
}

TEST(FindTBCLevel, IsTheFlooredMeanLessonLevel) {
    struct Case {
        Attribute levels;
        int expected;
    };
    // The uneven rows tell flooring from rounding: 1 + 1 + 0 gives 0.67 and must be 0, and 2 + 3 +
    // 3 gives 2.67 and must be 2.
    const Case cases[] = {
        {{0, 0, 0}, 0}, {{1, 1, 0}, 0}, {{1, 1, 1}, 1},
        {{4, 3, 3}, 3}, {{2, 3, 3}, 2}, {{399, 399, 399}, 399},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerStats::FindTBCLevel(c.levels), c.expected)
            << c.levels.levelArms << " " << c.levels.levelMagic << " " << c.levels.levelBody;
}

TEST_F(HeroStatsTest, ExperienceFillsTheBarThenLevelsUpCarryingTheRest) {
    const double first = Required(0);
    // 0.375 has an exact binary form, which keeps the percent text free of rounding noise.
    hero->UpdateExperience(first * 0.375);
    EXPECT_EQ(Percent(), "37.5%");
    EXPECT_FLOAT_EQ(game.world().Find("MainCanvas/HUD/Exp/Bar/Fill")->GetComponent<Image>()->fillAmount(),
                    0.375f);
    EXPECT_EQ(hero->levelCurrent.Get(), 0);

    // 0.375 + 0.625 completes the first requirement, so the extra 5 is what carries over into
    // level 1.
    hero->UpdateExperience(first * 0.625 + 5);
    EXPECT_EQ(hero->levelCurrent.Get(), 1);
    EXPECT_DOUBLE_EQ(Exp(), 5);
    EXPECT_EQ(hero->playerLevel.expRequired, Required(1));
    EXPECT_EQ(LevelShown(), "2");
    EXPECT_EQ(game.SavedInt(SavedKeys::LevelCurrent), 1);
    EXPECT_EQ(game.SavedString(SavedKeys::ExpCurrent), "5");

    // One large grant covers three requirements.
    hero->UpdateExperience(Required(1) - 5 + Required(2) + Required(3) + 7);
    // The hero already held 5, so Required(1) - 5 finishes level 1, the next two requirements
    // finish levels 2 and 3, and 7 is left at level 4.
    EXPECT_EQ(hero->levelCurrent.Get(), 4);
    EXPECT_NEAR(Exp(), 7, 1e-9);
    EXPECT_EQ(LevelShown(), "5");

    // A third of a requirement shows two decimals.
    hero->playerLevel.expCurrent = 0;
    // The leftover 7 was cleared first, so the bar shows this third alone.
    hero->UpdateExperience(Required(4) / 3);
    EXPECT_EQ(Percent(), "33.33%");
}

TEST_F(HeroStatsTest, ExperienceIconsFlyToTheExperienceCounter) {
    auto icons = [&] { return game.world().FindObjectsOfType<FlyingStuff>(); };
    hero->UpdateExperience(0, std::nullopt, false, nullptr, 3);
    // This grant shows no icons but its 12 still counts, which the total at the end of the test
    // relies on.
    hero->UpdateExperience(12, std::nullopt, false, nullptr, 0);
    EXPECT_TRUE(icons().empty()) << "no icons for nothing, nor when none are asked for";

    hero->UpdateExperience(30, std::nullopt, false, nullptr, 3);
    std::vector<FlyingStuff*> flying = icons();
    ASSERT_EQ(flying.size(), 3u);
    // The amount is split over the icons: 30 / 3 = 10 on each.
    EXPECT_EQ(flying[0]->value->text, "10");
    EXPECT_EQ(flying[0]->icon->sprite(), EffectManager::i()->ic_flyingStuff[EffectManager::Exp]);
    EXPECT_EQ(EffectManager::i()->target.get(), EffectManager::i()->Anchor(EffectManager::Exp));
    EXPECT_NE(EffectManager::i()->Anchor(EffectManager::Exp), nullptr) << "the HUD has the counter";
    game.Step(1.5f);
    EXPECT_TRUE(icons().empty());
    // 12 from the grant without icons plus 30 from the one with them. The first requirement must
    // be above 42 for this to hold, or the hero would have levelled up.
    EXPECT_DOUBLE_EQ(Exp(), 42);
}

TEST_F(HeroStatsTest, ReachingAHandLevelSwitchesTheHandAndItsDamageAtOnce) {
    const auto& hands = DataController::Tables().infoHands;
    ASSERT_GE(hands.size(), 2u);
    const int handLevel = hands[1].levelHands;
    ASSERT_GT(handLevel, 0);
    hero->playerSkin = hero->gameObject()->AddComponent<PlayerSkinManager>();
    const double armsDamage = hero->playerStats->baseStats.damageTotal;

    // One level short of the hand, the refresh must still keep hand 0. That makes the single level
    // gained below the cause of the switch.
    hero->levelCurrent = handLevel - 1;
    hero->GetLevelPlayer();
    EXPECT_EQ(game.SavedInt(SavedKeys::PlayerIdHands), 0);
    hero->UpdateExperience(hero->playerLevel.expRequired);
    EXPECT_EQ(hero->levelCurrent.Get(), handLevel);
    EXPECT_EQ(game.SavedInt(SavedKeys::PlayerIdHands), 1);
    // No lesson was bought, so the rise in damage comes from hand 1 alone.
    EXPECT_DOUBLE_EQ(hero->playerStats->baseStats.damageTotal,
                     data().CheckAttribue(Attribute{0, 0, 0}, 1).damageTotal);
    EXPECT_GT(hero->playerStats->baseStats.damageTotal, armsDamage);
}

TEST_F(HeroStatsTest, TopLevelStopsAtTheLastRequirementAndShowsAFullBar) {
    const int top = TopLevel();
    hero->levelCurrent = top - 1;
    hero->GetLevelPlayer();
    EXPECT_FALSE(hero->IsMaxLevel());
    hero->UpdateExperience(1e12);
    EXPECT_EQ(hero->levelCurrent.Get(), top);
    EXPECT_TRUE(hero->IsMaxLevel());
    // At the top there is no row above to read, so the requirement stays at the last row, the same
    // one that led from top - 1 to top.
    const double cap = data().dataLevel.Level[static_cast<size_t>(top)].expRequired;
    EXPECT_EQ(hero->playerLevel.expRequired, cap);
    EXPECT_EQ(Exp(), cap);
    EXPECT_EQ(Percent(), "100%");
    EXPECT_EQ(LevelShown(), std::to_string(top + 1)) << "N rows: the highest level shows N";

    // Experience is held at the cap, so a further grant is dropped.
    hero->UpdateExperience(500);
    EXPECT_EQ(hero->levelCurrent.Get(), top);
    EXPECT_EQ(Exp(), cap);
}

TEST_F(HeroStatsTest, CheatExpGrantsHalfTheNextRequirementOnlyInCheatMode) {
    GameManager& gm = *GameManager::i;
    gm.CheatExp();
    EXPECT_EQ(Exp(), 0.0) << "cheat mode is off";
    // Activation may take several calls, so the loop does not depend on how many.
    while (!gm.CheatActivated)
        gm.CheckCheat();
    gm.CheatExp();
    EXPECT_DOUBLE_EQ(Exp(), Required(0) / 2);
    EXPECT_EQ(Percent(), "50%");
    // Each grant is half of the requirement in force at that moment. The second completes level 0,
    // and the third adds half of Required(1), not of Required(0).
    gm.CheatExp();
    gm.CheatExp();
    EXPECT_EQ(hero->levelCurrent.Get(), 1) << "two halves make a level";
    EXPECT_DOUBLE_EQ(Exp(), Required(1) / 2);
}

TEST_F(HeroStatsTest, DamagedSavedExperienceReadsAsZeroAndIsLogged) {
    // Written while the game runs, so the next grant has to read the saved text again. The whole
    // text is rejected: the result is 0 + 10, not 12 + 10.
    PlayerPrefs::SetString(SavedKeys::ExpCurrent, "12,5xp");
    hero->UpdateExperience(10);
    EXPECT_TRUE(game.log().Contains("\"expCurrent\" holds \"12,5xp\"", LogLevel::Error));
    EXPECT_EQ(Exp(), 10.0);
    EXPECT_EQ(game.SavedString(SavedKeys::ExpCurrent), "10") << "the next write repairs it";
}

TEST_F(HeroStatsTest, DamagedSavedLevelsAreLoggedAndClampedIntoTheTables) {
    struct Case {
        std::string_view key;
        int saved;
    };
    const Case cases[] = {
        {SavedKeys::LevelCurrent, -3},
        {SavedKeys::LevelCurrent, 5000},
        {SavedKeys::PlayerLevelArms, 9999},
        {SavedKeys::PlayerLevelBody, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.saved));
        PlayerPrefs::SetInt(c.key, c.saved);
        hero->GetLevelPlayer();
        // The message carries the raw saved number, not the clamped one.
        EXPECT_TRUE(game.log().Contains(
            "[stats] saved \"" + std::string(c.key) + "\" is " + std::to_string(c.saved), LogLevel::Error));
        EXPECT_GT(hero->playerStats->baseStats.hpMax, 0.0);
        hero->UpdateExperience(1);  // keeps working
        // Puts the key back, so the next case has a single damaged value.
        PlayerPrefs::SetInt(c.key, 0);
    }
    // A hand id outside the table is replaced by the hand of the hero's level.
    PlayerPrefs::SetInt(SavedKeys::PlayerIdHands, 42);
    hero->GetLevelPlayer();
    // The loop left the saved level at 0, and that level brings hand 0.
    EXPECT_EQ(game.SavedInt(SavedKeys::PlayerIdHands), 0);
    EXPECT_GT(hero->playerStats->baseStats.hpMax, 0.0);
}

}  // namespace
