/*
 * Checks when the countdown to an advert may appear, how it runs, and that the reward is paid at
 * its end. The tests set the advert manager's timers by hand instead of waiting for them, step the
 * game, and read the countdown's text and visibility. The harness's advert service records each
 * show and can hold an advert open until it is closed. Apart from the tutorial test, they first
 * clear the saved tutorial flag, which would hold the countdown back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/SavedKeys.h"
#include "platform/ui/Image.h"
#include "services/AdManager.h"
#include "services/CDInter.h"
#include "tests/game/hub/HubFixture.h"

namespace {

class AdvertCountdownTest : public HubFixture {
protected:
    AdManager& ads() { return *AdManager::instance; }
    bool CountdownShown() { return ui->cdInter->gameObject()->activeSelf(); }
    // The pacing timer runs out now; the gap between adverts is over.
    void PacingDue() {
        // With both timers set like this, a single frame brings the countdown up wherever nothing
        // blocks it.
        ads().currentTimeInter = 5.0f;
        ads().currentTimeInterBtn = 0.0f;
    }
};

TEST_F(AdvertCountdownTest, NeverDuringTheTutorial) {
    ASSERT_EQ(game.SavedInt(SavedKeys::IsTutorial, 1), 1) << "a fresh install runs the tutorial";
    PacingDue();
    game.Step(1.0f);
    EXPECT_FALSE(CountdownShown());
    EXPECT_FLOAT_EQ(ads().currentTimeInter, 5.0f) << "the clock does not run";
}

TEST_F(AdvertCountdownTest, OnlyInTheHubAndTheIoArena) {
    PlayerPrefs::SetInt(SavedKeys::IsTutorial, 0);
    struct Case {
        CurrentMiniGame mode;
        bool shown;
    };
    const Case cases[] = {{CurrentMiniGame::None, true},
                          {CurrentMiniGame::IO, true},
                          {CurrentMiniGame::BattleRoyale, false},
                          {CurrentMiniGame::Boss, false},
                          {CurrentMiniGame::slap, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Hides what the previous case left on screen, so each mode is judged on its own
        // countdown.
        ui->cdInter->gameObject()->SetActive(false);
        GameManager::i->currentMiniGame = c.mode;
        PacingDue();
        game.StepFrames(2);
        EXPECT_EQ(CountdownShown(), c.shown);
    }
}

TEST_F(AdvertCountdownTest, HeldPressKeepsTheIdleTimerFull) {
    PlayerPrefs::SetInt(SavedKeys::IsTutorial, 0);
    const float full = AdManager::CurrentConfig().time_inter_afk;
    // The pacing timer is put far away, leaving the idle timer as the only one that could start a
    // countdown. Left to run for the 5 s, it would fall from 6.5 to 1.5; the held press puts it
    // back to full instead.
    ads().currentTimeInter = 1000.0f;
    ads().currentTimeInterAfk = 6.5f;
    PlayerInputSystem::i()->pressInput = true;
    game.Step(5.0f);
    EXPECT_FLOAT_EQ(ads().currentTimeInterAfk, full);
    EXPECT_FALSE(CountdownShown());
    PlayerInputSystem::i()->pressInput = false;
    game.Step(1.0f);
    EXPECT_LT(ads().currentTimeInterAfk, full) << "released: the idle timer runs again";
}

TEST_F(AdvertCountdownTest, CountsDownThenShowsTheAdvertAndPays) {
    PlayerPrefs::SetInt(SavedKeys::IsTutorial, 0);
    PlayerPrefs::SetInt(SavedKeys::PlayerLevelArms, 4);
    PlayerPrefs::SetInt(SavedKeys::PlayerLevelMagic, 3);
    PlayerPrefs::SetInt(SavedKeys::PlayerLevelBody, 3);
    // Levels 4, 3 and 3 count as hero level 3, which is the exponent in the payment checked below.
    EXPECT_EQ(CDInter::HeroLevel(), 3);
    double before = GameManager::money();
    size_t shows = game.ads().shows().size();
    PacingDue();
    game.StepFrames(1);
    ASSERT_TRUE(CountdownShown());
    EXPECT_TRUE(game.log().Contains("Heslo"));
    CDInter* cd = ui->cdInter;
    EXPECT_EQ(cd->CDText->text, "6s");
    game.StepFrames(1);
    EXPECT_EQ(cd->CDText->text, "5s") << "whole seconds, truncated";
    // About 4.48 s are left of the 6 after 1.5 s and one frame, which is cut to 4.
    game.Step(1.5f);
    EXPECT_EQ(cd->CDText->text, "4s");
    EXPECT_NEAR(cd->fill->fillAmount(), 1.0f - 1.5f / 6.0f, 0.02f);
    // 1.5 + 4.6 s goes just past the six seconds, so the advert has been shown.
    game.Step(4.6f);
    EXPECT_FALSE(CountdownShown());
    EXPECT_EQ(game.ads().shows().size(), shows + 1);
    // The reward is 80 raised by 2.5 % per hero level: 80 * 1.025^3 is about 86.15.
    EXPECT_NEAR(GameManager::money() - before, 80.0 * std::pow(1.025, 3), 1e-3);
    EXPECT_GT(ads().currentTimeInter, 6.0f) << "timers start again after the advert";
    game.Step(1.0f);
    EXPECT_FALSE(CountdownShown());
}

TEST_F(AdvertCountdownTest, NoSecondCountdownWhileTheAdvertIsUp) {
    PlayerPrefs::SetInt(SavedKeys::IsTutorial, 0);
    // The advert now stays up until Close is called, so the time during it can be examined.
    game.ads().closesAtOnce = false;
    size_t shows = game.ads().shows().size();
    PacingDue();
    game.Step(6.2f);
    ASSERT_TRUE(game.ads().IsShowing());
    EXPECT_EQ(game.ads().shows().size(), shows + 1);
    // Checked on each of 480 frames, so even a countdown that flashed up briefly would be caught.
    for (int frame = 0; frame < 8 * 60; ++frame) {
        game.StepFrames(1);
        ASSERT_FALSE(CountdownShown()) << "the advert is still up, frame " << frame;
    }
    EXPECT_EQ(game.log().Count("Heslo"), 1);
    EXPECT_TRUE(GameManager::isPausing);
    double before = GameManager::money();
    // No frame is stepped between closing and reading the money, so the payment has to happen
    // within Close itself.
    game.ads().Close();
    EXPECT_GT(GameManager::money(), before) << "paid once the advert closed";
    game.Step(1.0f);
    EXPECT_FALSE(CountdownShown()) << "the timers started again";
}

}  // namespace
