// The slap duel through the running game: the power bar's zones, the slaps and what they take off, the
// opponent's odds, the ladder rung's opponent and pay, the ladder's end, a damaged saved rung, and a whole
// duel from the hub's marker to the result panel and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "combat/PlayerManager.h"
#include "combat/PlayerStats.h"
#include "combat/ToggleRagdoll.h"
#include "combat/enemy/EnemySkinManager.h"
#include "combat/skins/SkinController.h"
#include "core/GameManager.h"
#include "core/MissionProgress.h"
#include "core/SavedKeys.h"
#include "core/UIController.h"
#include "core/Util.h"
#include "core/data/DataController.h"
#include "modes/slap/PowerBar.h"
#include "modes/slap/SlapManager.h"
#include "modes/slap/SlapStat.h"
#include "modes/slap/UiEndSlap.h"
#include "platform/animation/Animator.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "tests/harness/GameHarness.h"

namespace {

// The paths end in a slash so that the name of an element can be appended directly.
constexpr const char* kDisplay = "MainCanvas/MainUI/UiSlap/";
constexpr const char* kEntry = "MainCanvas/UiEnterSlap/";
constexpr const char* kResult = "MainCanvas/UiEndSlap/Card/";

// Drives the duel through the managers of a running game. The game is optional so that Boot can
// replace it, even several times in one test. The accessors fetch their objects anew on each call,
// because references kept from before a Boot would belong to the old game.
class SlapDuelTest : public ::testing::Test {
protected:
    // A fresh game past its loading screen and the tutorial, in the hub (or in a start situation).
    void Boot(std::string start = {}) {
        game.emplace(12345, std::move(start));
        // Written before the first step, so that the start already finds the tutorial switched
        // off.
        PlayerPrefs::SetInt(SavedKeys::IsTutorial, 0);
        game->Step(5.5f);
        game->world().MakeCurrent();
        ASSERT_NE(SlapManager::i, nullptr);
        ASSERT_NE(hero(), nullptr);
    }
    SlapManager& slap() { return *SlapManager::i; }
    SlapStat& me() { return *slap().playerStat; }
    SlapStat& them() { return *slap().enemyStat; }
    PlayerManager* hero() { return GameManager::i ? GameManager::i->player : nullptr; }
    PowerBar* bar() { return slap().powerBar->GetComponent<PowerBar>(); }
    // The bar shows whose turn it is. activeInHierarchy also counts its parents, so the answer is
    // false as well while the duel's display is hidden.
    bool HerosTurn() { return slap().powerBar->activeInHierarchy(); }
    // Searches the analytics events by exact name, not the text log.
    bool Logged(const std::string& name) {
        for (const AnalyticsEvent& e : game->analytics().events)
            if (e.name == name) return true;
        return false;
    }
    // On the stage at the hero's first turn (the screen uncovered).
    void OnStage(std::string start = "slap") {
        Boot(std::move(start));
        game->Step(2.0f);
        ASSERT_EQ(GameManager::i->currentMiniGame, CurrentMiniGame::slap);
        ASSERT_TRUE(HerosTurn());
    }
    // A slap of `who` from `zone`, stepped until its hand has landed (the target's hit points move).
    void SlapLands(SlapStat& who, ColorSection zone) {
        const double before = who.target->currentHP;
        who.Slap(zone);
        for (int frame = 0; frame < 240 && who.target->currentHP == before; ++frame)
            game->StepFrames(1);
        ASSERT_NE(who.target->currentHP, before) << "the slap landed";
    }
    // Steps until the hero may slap again, tapping nothing (false after 20 s).
    bool WaitForHerosTurn() {
        // 1200 frames make up the 20 s, at 60 frames a second.
        for (int frame = 0; frame < 1200; ++frame) {
            if (HerosTurn()) return true;
            game->StepFrames(1);
        }
        return false;
    }
    // Steps until the opponent's turn begins (its view shown), and takes its own slap off it, for the
    // test to slap in its place.
    bool OpponentsTurnInstead() {
        for (int frame = 0; frame < 600 && !slap().enemyCam->activeSelf(); ++frame)
            game->StepFrames(1);
        // Without this the opponent's own slap would still come, with a zone from its roll, and
        // the test would see two slaps.
        slap().CancelInvoke(&SlapManager::EnemySlap);
        return slap().enemyCam->activeSelf();
    }
    // Waits for the pointer in the green and taps the slap button there.
    void TapInTheGreen() {
        // No frame passes between seeing green and tapping, so the pointer is still in the zone
        // when the tap arrives.
        for (int frame = 0; frame < 240 && bar()->color != ColorSection::Green; ++frame)
            game->StepFrames(1);
        ASSERT_EQ(bar()->color, ColorSection::Green);
        ASSERT_TRUE(game->Tap(std::string(kDisplay) + "BtnTap"));
    }

    std::optional<GameHarness> game;
};

TEST(SlapPowerBar, PointerAnglesFallInTheirZonesWithTheirFactors) {
    struct Case {
        float angle;
        ColorSection zone;
        float factor;
    };
    // The edges differ on the two sides: green still holds at 7 and -9.9 but not at 7.5 and -10,
    // while red begins after 45 on one side and at -45 on the other. Angles near a full turn count
    // as negative ones: 350 is -10 and so yellow, 355 is -5 and green, 290 is -70 and red.
    const Case cases[] = {{0, ColorSection::Green, 1.2f},     {7, ColorSection::Green, 1.2f},
                          {7.5f, ColorSection::Yellow, 1.0f}, {-10, ColorSection::Yellow, 1.0f},
                          {-9.9f, ColorSection::Green, 1.2f}, {45, ColorSection::Yellow, 1.0f},
                          {46, ColorSection::Red, 0.8f},      {-45, ColorSection::Red, 0.8f},
                          {-44, ColorSection::Yellow, 1.0f},  {77, ColorSection::Red, 0.8f},
                          {350, ColorSection::Yellow, 1.0f},  {355, ColorSection::Green, 1.2f},
                          {290, ColorSection::Red, 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(PowerBar::ZoneOf(c.angle), c.zone);
        EXPECT_FLOAT_EQ(PowerBar::Factor(PowerBar::ZoneOf(c.angle)), c.factor);
    }
}

TEST(SlapOdds, ARowOfTwentyFiftyThirtySplitsTheRolls) {
    // The odds are added up from red to green, giving limits of 20, 70 and 100. Roll 19 is the
    // last red, 20 the first yellow, 69 the last yellow and 70 the first green.
    const std::vector<float> row{20, 50, 30};
    for (int roll = 0; roll < 100; ++roll) {
        SCOPED_TRACE(roll);
        // A value that PickZone is not expected to give, so an index left unwritten would be
        // noticed.
        int index = -9;
        const ColorSection zone = SlapStat::PickZone(row, roll, &index);
        if (roll < 20) {
            EXPECT_EQ(zone, ColorSection::Red);
            EXPECT_EQ(index, 0);
        } else if (roll < 70) {
            EXPECT_EQ(zone, ColorSection::Yellow);
            EXPECT_EQ(index, 1);
        } else {
            EXPECT_EQ(zone, ColorSection::Green);
            EXPECT_EQ(index, 2);
        }
    }
    // A row short of 100 still slaps (the duel would wait for ever otherwise), logged.
    Log::Capture capture;
    int index = 0;
    // The row ends at 90, so a roll of 95 falls past it. The answer is then yellow, with -1 to
    // tell that no entry was hit.
    EXPECT_EQ(SlapStat::PickZone({20, 50, 20}, 95, &index), ColorSection::Yellow);
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(capture.Contains("odds row adds up to 90"));
}

TEST_F(SlapDuelTest, TheBarSwingsOnTheHerosTurnAndShowsTheSlapItWouldLand) {
    OnStage();
    EXPECT_TRUE(game->IsVisible(std::string(kDisplay) + "PlayerStatus/HpBack/HpBar"));
    EXPECT_TRUE(game->IsVisible(std::string(kDisplay) + "EnemyStatus/HpBack/HpBar"));
    // With an attack of 100 the number on the bar is the factor in percent: 120, 100 or 80.
    me().attack = 100;
    std::vector<ColorSection> seen;
    for (int frame = 0; frame < 130; ++frame) {
        game->StepFrames(1);
        const float angle = bar()->PointerAngle();
        // The small addition allows for rounding at the ends of the swing.
        EXPECT_LE(std::fabs(angle), PowerBar::kSwing + 0.01f);
        // The colour must belong to the angle of this same frame. A colour one frame behind would
        // let a tap land in another zone than the one shown.
        ASSERT_EQ(bar()->color, PowerBar::ZoneOf(angle)) << "frame " << frame;
        const std::string shown = game->TextAt(std::string(kDisplay) + "PowerBar/Hub/Dmg");
        EXPECT_EQ(shown, bar()->color == ColorSection::Green ? "120"
                         : bar()->color == ColorSection::Red ? "80"
                                                             : "100");
        // Only changes of colour are noted, so the list holds the zones in the order the pointer
        // crosses them, however many frames it spends in each.
        if (seen.empty() || seen.back() != bar()->color) seen.push_back(bar()->color);
    }
    // One swing and back crosses red, yellow, green, yellow, red, yellow, green, ...
    ASSERT_GE(seen.size(), 5u);
    // The turn starts with the pointer at one end of its swing, which lies in the red.
    EXPECT_EQ(seen[0], ColorSection::Red);
    EXPECT_EQ(seen[1], ColorSection::Yellow);
    EXPECT_EQ(seen[2], ColorSection::Green);
}

TEST_F(SlapDuelTest, SlapsTakeOffAttackTimesTheirFactorAndTheOpponentAnswersDoubleAfterARedOne) {
    OnStage();
    me().attack = 100;
    them().attack = 60;
    // Enough that nobody falls during the three rounds, in which the opponent loses 300 and the
    // hero 240. A fall would end the duel and the turns with it.
    me().maxHP = me().currentHP = them().maxHP = them().currentHP = 10000;
    struct Case {
        ColorSection heroZone;
        double opponentLoses;
        double heroLoses;  // to the opponent's yellow answer
    };
    // A yellow answer has factor 1, so it takes 60 with an attack of 60. After a red slap of the
    // hero it is doubled to 120. The third round shows that the doubling does not last, as the
    // loss is 60 again.
    const Case cases[] = {
        {ColorSection::Green, 120, 60}, {ColorSection::Red, 80, 120}, {ColorSection::Yellow, 100, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.heroZone));
        // The opponent's slap of the previous round has landed but its turn may not be over yet.
        ASSERT_TRUE(WaitForHerosTurn());
        const double enemyBefore = them().currentHP;
        SlapLands(me(), c.heroZone);
        EXPECT_DOUBLE_EQ(enemyBefore - them().currentHP, c.opponentLoses);
        EXPECT_FALSE(HerosTurn()) << "the bar hides while the slap is under way";
        // The opponent answers on its own 4 s later; stand in for its roll with a yellow slap.
        ASSERT_TRUE(OpponentsTurnInstead());
        EXPECT_TRUE(game->IsVisible(std::string(kDisplay) + "EnemyTurnHint"))
            << "the opponent's turn is told";
        const double heroBefore = me().currentHP;
        SlapLands(them(), ColorSection::Yellow);
        EXPECT_DOUBLE_EQ(heroBefore - me().currentHP, c.heroLoses);
    }
    // After the three slaps this is 9700 out of 10000, put through the same formatting as the
    // display.
    EXPECT_EQ(game->TextAt(std::string(kDisplay) + "EnemyStatus/HpBack/HpTxt"),
              Util::Convert(them().currentHP) + " / " + Util::Convert(them().maxHP));
}

TEST_F(SlapDuelTest, TapsOutsideTheHerosTurnDoNothing) {
    OnStage();
    me().maxHP = me().currentHP = them().maxHP = them().currentHP = 10000;
    TapInTheGreen();
    ASSERT_FALSE(HerosTurn());
    const double enemyHp = them().currentHP;
    // Time for the slap to land, so that the value kept below already contains its damage.
    game->Step(1.0f);
    ASSERT_LT(them().currentHP, enemyHp) << "the first tap slapped";
    const double afterFirst = them().currentHP;
    // During the slap and through the opponent's turn the button does nothing.
    for (int k = 0; k < 6; ++k) {
        // The result of the tap is ignored, because the button may be hidden by now and a tap that
        // finds nothing is fine here.
        game->Tap(std::string(kDisplay) + "BtnTap");
        game->Step(1.0f);
    }
    // A single further slap in these 6 s would have lowered this value.
    EXPECT_EQ(them().currentHP, afterFirst);
    // The opponent's answer falls within the time of the taps, so they did reach into its turn.
    EXPECT_LT(me().currentHP, me().maxHP) << "the opponent slapped back";
}

// The opponent of rung value 150: attribute levels 149 and look level 1, half the hit points of that
// stats record; a win pays 80 x 1.025^150 and 10 experience, a loss after 40 % taken 40 % of both.
TEST_F(SlapDuelTest, TheRungValueDecidesTheOpponentAndThePay) {
    Boot();
    // The test brings its own ladder, so its numbers do not depend on the game's rung values. Rung
    // 1 is the second entry, 150.
    slap().levelEnemy = {1, 150, 300};
    SlapManager::levelCurrent(1);
    UIController::i->uIEnterSlap->SetActive(true);  // its set-up
    game->StepFrames(1);
    ASSERT_EQ(slap().CurrentStrength(), 150);
    SkinController* skins = SkinController::i(&game->world());
    EXPECT_EQ(slap().enemyStat->enemySkinManager->idHands, skins->FindInfoHands(1)) << "look level 1";
    // The expected stats come from the same calculation the game uses, with levels one below the
    // rung value and the hand that the opponent wears. The look is therefore checked first.
    const BaseStats stats = DataController::i->CheckAttribue(Attribute{149, 149, 149},
                                                             slap().enemyStat->enemySkinManager->idHands);
    EXPECT_DOUBLE_EQ(them().maxHP, 0.5 * stats.hpMax);
    EXPECT_DOUBLE_EQ(them().currentHP, them().maxHP);
    EXPECT_DOUBLE_EQ(them().attack, stats.damageTotal);
    EXPECT_EQ(slap().enemyUIPos->idHair, slap().enemyStat->enemySkinManager->idHair)
        << "the preview is the same";
    EXPECT_EQ(slap().enemyUIPos->idShirt, slap().enemyStat->enemySkinManager->idShirt);
    EXPECT_EQ(game->TextAt(std::string(kEntry) + "Card/EnemyHpText"), Util::Convert(them().maxHP));
    EXPECT_EQ(game->TextAt(std::string(kEntry) + "Card/PlayerAtkText"), Util::Convert(me().attack));

    // Calculated in float, because the exact comparison needs the same rounding as the game's own
    // result. The line after it checks the size in double, about 3248, within a
    // hundred-thousandth.
    const double win = static_cast<double>(80.0f * std::pow(1.025f, 150.0f));
    EXPECT_DOUBLE_EQ(SlapManager::WinMoney(150), win);
    EXPECT_NEAR(win, 80 * std::pow(1.025, 150), 80 * std::pow(1.025, 150) * 1e-5);
    EXPECT_DOUBLE_EQ(SlapManager::WinExp(150), 10);
    // The higher experience does not apply yet at 100; at 150 it does.
    EXPECT_DOUBLE_EQ(SlapManager::WinExp(100), 5);
    EXPECT_DOUBLE_EQ(SlapManager::WinExp(1), 5);

    UIController::i->uIEnterSlap->SetActive(false);
    // With 60 % left, 40 % has been taken, so the loss pays 0.4 of the money, about 1299, and 4 of
    // the 10 experience.
    them().currentHP = them().maxHP * 0.6;
    slap().YouLose();
    UiEndSlap* result = slap().uiEndSlap;
    ASSERT_TRUE(result->gameObject()->activeSelf());
    EXPECT_FALSE(result->lastWin);
    EXPECT_NEAR(result->rewardMoney, 0.4 * win, win * 1e-5);
    EXPECT_NEAR(result->rewardExp, 4.0, 1e-5);
    EXPECT_EQ(SlapManager::levelCurrent(), 1) << "a loss keeps the rung";

    // Called right after the loss and on the same opponent: the reward is worked out anew and in
    // full, and nothing of the share remains in it.
    slap().YouWin();
    EXPECT_TRUE(result->lastWin);
    EXPECT_DOUBLE_EQ(result->rewardMoney, win);
    EXPECT_DOUBLE_EQ(result->rewardExp, 10);
    EXPECT_EQ(game->TextAt(std::string(kResult) + "MoneyText"), "+" + Util::Convert(win));
    EXPECT_EQ(game->TextAt(std::string(kResult) + "ExpText"), "+10");
    EXPECT_EQ(SlapManager::levelCurrent(), 2) << "a win moves one rung up";
}

TEST_F(SlapDuelTest, TheLastRungWonIsStoredOnePastTheLadderAndSetUpAsTheLastAgain) {
    Boot();
    const int last = static_cast<int>(slap().levelEnemy.size()) - 1;
    SlapManager::levelCurrent(last);
    slap().SetUp();
    slap().YouWin();
    // Read directly from the preferences, to see the value as stored. On a ladder of ten rungs the
    // last is 9, the win stores 10, and the next SetUp writes 9 again.
    EXPECT_EQ(game->SavedInt(SavedKeys::LevelCurrentSlap), last + 1);
    // The pay belongs to the rung that was played, not to the index stored after the win.
    EXPECT_DOUBLE_EQ(slap().uiEndSlap->rewardMoney, SlapManager::WinMoney(slap().levelEnemy.back()));
    slap().uiEndSlap->gameObject()->SetActive(false);
    slap().SetUp();
    EXPECT_EQ(game->SavedInt(SavedKeys::LevelCurrentSlap), last) << "clamped back into the ladder";
    EXPECT_EQ(slap().CurrentStrength(), slap().levelEnemy.back());
}

TEST_F(SlapDuelTest, ANegativeSavedRungReadsAsTheFirstAndIsLogged) {
    Boot();
    // Written past levelCurrent, as a damaged save would hold it.
    PlayerPrefs::SetInt(SavedKeys::LevelCurrentSlap, -4);
    EXPECT_EQ(SlapManager::levelCurrent(), 0);
    EXPECT_TRUE(game->log().Contains("saved \"levelCurrentSlap\" is -4"));
    slap().SetUp();
    EXPECT_EQ(slap().CurrentStrength(), slap().levelEnemy.front());
    slap().YouWin();
    // The win counts from the corrected rung. Counting from the stored -4 would give -3.
    EXPECT_EQ(game->SavedInt(SavedKeys::LevelCurrentSlap), 1) << "one rung up from the first";
}

TEST_F(SlapDuelTest, AWholeDuelFromTheHubMarkerToTheResultAndBackMovesTheLadderUp) {
    Boot();
    // Progress and money are noted before the duel, since the checks below look at what it adds
    // and not at fixed totals.
    const int rung = SlapManager::levelCurrent();
    const double money = GameManager::money();
    const int mission = MissionProgress::Get(5);
    const int score = game->SavedInt(SavedKeys::ScoreSlapking);
    GameObject* marker = game->world().Find("Hub/Markers/Slap");
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(marker->activeSelf()) << "the slap marker is active";
    // A hero strong enough that two mega slaps win.
    hero()->playerStats->baseStats.damageTotal = 30;
    // Standing on the marker is what opens the entry panel; nothing is tapped for it.
    hero()->Teleport(marker->transform()->position());
    game->Step(0.5f);
    ASSERT_TRUE(game->IsVisible(std::string(kEntry) + "Card/FightBtn"));
    EXPECT_TRUE(slap().renderTexture->activeSelf()) << "the live preview behind the panel";
    EXPECT_EQ(game->TextAt(std::string(kEntry) + "Card/PlayerAtkText"), "30");
    // Drops the sounds so far, so that the list read at the end covers the duel alone.
    game->SoundsHeard();
    ASSERT_TRUE(game->Tap(std::string(kEntry) + "Card/FightBtn"));
    // The mission counts when the duel starts, whatever its outcome.
    EXPECT_EQ(MissionProgress::Get(5), mission + 1) << "the daily mission of a started duel";
    EXPECT_FALSE(slap().renderTexture->activeSelf());
    game->Step(2.0f);
    ASSERT_EQ(GameManager::i->currentMiniGame, CurrentMiniGame::slap);
    EXPECT_TRUE(Logged("enter_slap"));
    EXPECT_FALSE(GameManager::i->mainWorld->activeSelf()) << "the hub is switched off";
    EXPECT_TRUE(slap().slapGO->activeSelf());
    EXPECT_FALSE(UIController::i->top->activeSelf());

    int slaps = 0;
    // The limit of six makes a duel that cannot be won fail at the checks below instead of running
    // on for ever.
    while (them().currentHP > 0 && slaps < 6) {
        ASSERT_TRUE(WaitForHerosTurn()) << "the hero's turn comes back";
        TapInTheGreen();
        ++slaps;
        // Lets the slap land before the loop looks at the hit points again. Otherwise it would
        // wait for a turn after the winning slap, which never comes.
        game->Step(1.2f);
    }
    // Hit points stop at 0 even when the last slap takes more than was left.
    ASSERT_EQ(them().currentHP, 0) << "the hero won";
    EXPECT_EQ(slaps, 2);
    EXPECT_TRUE(them().characterSkinManager->toggleRagdoll->isOn) << "the loser falls";
    game->Step(2.5f);
    ASSERT_TRUE(game->IsVisible(std::string(kResult) + "AdsBtn"));
    EXPECT_TRUE(Logged("win_slap"));
    EXPECT_EQ(game->TextAt("MainCanvas/UiEndSlap/Card/Banner/BannerText"), "胜利！");
    EXPECT_EQ(game->SavedInt(SavedKeys::LevelCurrentSlap), rung + 1);
    EXPECT_EQ(game->SavedInt(SavedKeys::ScoreSlapking), score + 1) << "a win counts for the slap ranking";
    const std::vector<std::string> heard = game->SoundsHeard();
    for (const char* sound : {"Button", "Punch", "PunchPower", "Win"})
        EXPECT_NE(std::find(heard.begin(), heard.end(), sound), heard.end()) << sound;
    EXPECT_FALSE(game->IsVisible(std::string(kResult) + "NotksBtn")) << "no thanks waits 2 s";
    game->Step(2.1f);
    // Read while the panel is still up, to be compared with the money after the return.
    const double pay = slap().uiEndSlap->rewardMoney;
    ASSERT_TRUE(game->Tap(std::string(kResult) + "NotksBtn"));
    game->Step(2.5f);
    EXPECT_EQ(GameManager::i->currentMiniGame, CurrentMiniGame::None);
    EXPECT_TRUE(GameManager::i->mainWorld->activeSelf());
    EXPECT_FALSE(slap().slapGO->activeSelf());
    EXPECT_TRUE(UIController::i->top->activeSelf());
    EXPECT_LT(Vector3::Distance(hero()->transform()->position(), GameManager::i->posSlap), 5.0f);
    // The money may rise by the reward just once, though the hero goes through both the result
    // panel and the way back.
    EXPECT_DOUBLE_EQ(GameManager::money() - money, pay) << "paid once";
    EXPECT_DOUBLE_EQ(pay, SlapManager::WinMoney(slap().levelEnemy[static_cast<size_t>(rung)]));
    EXPECT_FALSE(game->IsVisible(std::string(kEntry) + "Card/FightBtn"))
        << "in front of the marker, not on it";

    // The next duel is against the next rung.
    slap().SetUp();
    EXPECT_EQ(slap().CurrentStrength(), slap().levelEnemy[static_cast<size_t>(rung + 1)]);
    EXPECT_TRUE(me().anim->enabled());
    EXPECT_FALSE(them().characterSkinManager->toggleRagdoll->isOn) << "the last loser stands again";
}

TEST_F(SlapDuelTest, ALossPaysItsShareAndTheAdvertPaysFiveTimesOver) {
    OnStage("slap:3");
    EXPECT_EQ(SlapManager::levelCurrent(), 3);
    // Rungs count from 0 inside and from 1 on the screen, so rung 3 is shown as 4.
    EXPECT_EQ(game->TextAt(std::string(kDisplay) + "EnemyStatus/OppName"), "对手 · 第4关");
    EXPECT_FALSE(game->IsVisible(std::string(kDisplay) + "EnemyTurnHint"));
    me().currentHP = 1;
    them().currentHP = them().maxHP * 0.75;
    // With an attack of 0 the hero's slap uses up the turn but leaves the opponent at 75 %. That
    // is why it is tapped here and not made through SlapLands, which waits for the hit points to
    // change.
    me().attack = 0;
    TapInTheGreen();
    ASSERT_TRUE(OpponentsTurnInstead());
    SlapLands(them(), ColorSection::Yellow);
    // The hero had 1 left, so one yellow slap ends the duel, and the value stops at 0.
    ASSERT_EQ(me().currentHP, 0);
    game->Step(2.5f);
    UiEndSlap* result = slap().uiEndSlap;
    ASSERT_TRUE(result->gameObject()->activeSelf());
    EXPECT_TRUE(Logged("lose_slap"));
    EXPECT_EQ(game->TextAt("MainCanvas/UiEndSlap/Card/Banner/BannerText"), "失败");
    const double share = result->rewardMoney;
    // A quarter of the opponent's hit points has been taken, so the loss pays a quarter of the
    // rung's money.
    EXPECT_NEAR(share, 0.25 * SlapManager::WinMoney(slap().levelEnemy[3]), share * 1e-5);
    const double money = GameManager::money();
    ASSERT_TRUE(game->Tap(std::string(kResult) + "AdsBtn"));
    ASSERT_FALSE(game->ads().shows().empty());
    EXPECT_EQ(game->ads().shows().back().placement, "rv_x5_Slap");
    game->Step(3.0f);
    EXPECT_EQ(GameManager::i->currentMiniGame, CurrentMiniGame::None);
    // Five times the share is the whole payment; the plain share is not added on top.
    EXPECT_NEAR(GameManager::money() - money, 5 * share, share * 1e-4);
    EXPECT_EQ(SlapManager::levelCurrent(), 3) << "a loss keeps the rung";
}

TEST_F(SlapDuelTest, StartSituationsPutTheGameWhereTheyName) {
    struct Case {
        const char* start;
        bool onStage;
        int rung;
        bool megaLanded;
    };
    // A number after the colon picks the rung, counted from 0. The rows after slap:5 expect rung
    // 0, so a rung chosen by one start may not carry over to the next.
    const Case cases[] = {{"slap", true, 0, false},
                          {"slap:5", true, 5, false},
                          {"slap:entry", false, 0, false},
                          {"slap:mega", true, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        Boot(c.start);
        game->Step(3.0f);
        EXPECT_EQ(GameManager::i->currentMiniGame == CurrentMiniGame::slap, c.onStage);
        // The entry panel and the stage exclude each other, so the button is visible exactly where
        // the stage is not.
        EXPECT_EQ(game->IsVisible(std::string(kEntry) + "Card/FightBtn"), !c.onStage);
        EXPECT_EQ(SlapManager::levelCurrent(), c.rung);
        // Damage is rounded down to a whole number, so the mega slap takes the floor of 1.2 times
        // the attack. In the other starts nothing has been taken off yet.
        EXPECT_EQ(them().maxHP - them().currentHP, c.megaLanded ? std::floor(1.2 * me().attack) : 0.0);
        // After the mega slap has landed the turn is no longer the hero's, so the bar is hidden
        // although the duel is on stage.
        EXPECT_EQ(HerosTurn(), c.onStage && !c.megaLanded);
    }
}

}  // namespace
