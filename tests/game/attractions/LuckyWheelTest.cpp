// The lucky wheel played through the real hub: the view opened from its floor circle, the spin button
// pressed on the screen, the weighted pick and the turn, the prizes, and the saved cooldown with its advert.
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
#include "combat/input/PlayerInputSystem.h"
#include "core/GameClock.h"
#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "core/UIController.h"
#include "core/Util.h"
#include "modes/wheel/FortuneWheelManager.h"
#include "modes/wheel/FortuneWheelTrigger.h"
#include "modes/wheel/WheelButton.h"
#include "modes/wheel/WheelPointer.h"
#include "platform/input/VirtualInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "tests/harness/GameHarness.h"

namespace {

// Scene path of the wheel. It is also the prefix for finding the Pointer child, and the root under
// which the sign test treats a text as the wheel's own.
constexpr const char* kWheel = "Hub/LuckyWheelPlace/LuckyWheel";
constexpr const char* kCloseButton = "MainCanvas/MainUI/BtnCloseWheel";

// Each test gets its own booted game, and the helpers drive the wheel at two levels. StandOnCircle
// and PressButtonOnScreen go the player's way, through the trigger, the camera and touch input.
// DrawFor and Win skip the button and hand a chosen draw straight to TurnWheelAt, so a test can
// name its prize without depending on chance. The raw pointers belong to the current world and are
// looked up again by Boot after a restart.
class LuckyWheelTest : public ::testing::Test {
protected:
    void SetUp() override { Boot(); }
    // The clock source is static and would outlast the test that set it, so it is dropped here for
    // every test, including those that never set one.
    void TearDown() override { GameClock::SetSource({}); }

    // Runs at set-up and again after a restart, and finds every pointer afresh because the old
    // ones refer to the world before it. A failed ASSERT during SetUp keeps gtest from running the
    // test body on null pointers.
    void Boot() {
        game->Step(5.5f);
        game->world().MakeCurrent();
        hero = GameManager::i ? GameManager::i->player : nullptr;
        ASSERT_NE(hero, nullptr);
        GameObject* root = game->world().Find(kWheel);
        ASSERT_NE(root, nullptr) << "the hub has its lucky wheel";
        wheel = root->GetComponent<FortuneWheelManager>();
        station = root->GetComponent<FortuneWheelTrigger>();
        ASSERT_NE(wheel, nullptr);
        ASSERT_NE(station, nullptr);
        hands = std::make_unique<VirtualInput>(InputSystem::Of(game->world()));
    }
    // The virtual hands were built on the old world's input system, so they are let go before the
    // game restarts. Boot then makes new ones on the new world.
    void Restart() {
        hands.reset();
        game->Restart();
        Boot();
    }

    // The circle's position with its height set to zero, so that the hero is placed at ground
    // level whatever height the circle has.
    Vector3 Spot() const {
        Vector3 spot = station->circle->transform()->position();
        spot.y = 0.0f;
        return spot;
    }
    // Teleports the hero a little to the side of the centre, then steps for 0.3 s so that the
    // station can notice the entry and react before the caller checks it.
    void StandOnCircle() {
        hero->Teleport(Spot() + Vector3(25, 0, 0));
        game->Step(0.3f);
    }
    // Off the circle the way a walk leaves it (a teleport switches the body off, which reports no exit).
    void WalkAway() {
        hero->transform()->SetPosition(Spot() + Vector3(0, 0, -600));
        game->Step(0.3f);
    }
    // A finger on the spin button where the player sees it.
    void PressButtonOnScreen() {
        Camera* camera = GameManager::i->mainCamera;
        const Vector3 s = camera->WorldToScreenPoint(station->btnWheel->transform()->position());
        hands->Touch({s.x, s.y});
        game->StepFrames(2);
        hands->EndTouch({s.x, s.y});
        game->StepFrames(1);
    }
    // Returns as soon as isSpining drops, or silently after the limit: 8 s is 480 frames. The
    // caller therefore has to assert the flag itself.
    void WaitForSpinEnd(float seconds = 8.0f) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && wheel->isSpining; ++frame)
            game->StepFrames(1);
    }
    // A draw that wins sector k of the wheel's sectors: the middle of its share.
    float DrawFor(size_t k) const {
        float sum = 0.0f;
        for (size_t j = 0; j < k; ++j)
            sum += wheel->Sectors[j].Probability;
        return sum + wheel->Sectors[k].Probability * 0.5f;
    }
    // Finds a sector by its prize, so the tests don't depend on the order of the hub's sectors. If
    // none matches, the failure is recorded but the test goes on with index 0; with several, the
    // first is taken.
    size_t SectorOf(TypeReward kind) const {
        for (size_t k = 0; k < wheel->Sectors.size(); ++k)
            if (wheel->Sectors[k].TypeReward == kind) return k;
        ADD_FAILURE() << "no sector of kind " << static_cast<int>(kind);
        return 0;
    }
    // A missing label object or text component gives "?", which matches no expected amount, so the
    // comparison fails with a readable message instead of following a null pointer.
    std::string Label(size_t k) const {
        const GameObject* label = wheel->Sectors[k].ValueTextObject;
        const WorldText* text = label ? label->GetComponent<WorldText>() : nullptr;
        return text ? text->text : "?";
    }
    // Turns to sector k as if the draw had chosen it, and waits for the prize.
    void Win(size_t k) {
        wheel->TurnWheelAt(DrawFor(k));
        game->Step(FortuneWheelManager::kSpinSeconds + 0.2f);
        ASSERT_FALSE(wheel->isStarted);
    }
    // The three levels are written directly, so GetLevelPlayer has to follow to bring the hero's
    // total up to date. That total is what the money prize grows by.
    void SetLevels(int arms, int magic, int body) {
        hero->playerStats->levelArms = arms;
        hero->playerStats->levelMagic = magic;
        hero->playerStats->levelBody = body;
        hero->GetLevelPlayer();
    }
    // Folds the disc's rotation into 0 up to 360, so -90 reads as 270. Adding 360 first matters
    // because fmod keeps the sign of its argument.
    float DiscAngle() const {
        float a = wheel->Circle->transform()->localEulerAngles().z;
        return std::fmod(a + 360.0f, 360.0f);
    }

    std::unique_ptr<GameHarness> game = std::make_unique<GameHarness>();
    PlayerManager* hero = nullptr;
    FortuneWheelManager* wheel = nullptr;
    FortuneWheelTrigger* station = nullptr;
    // Declared after the game, so it is destroyed before it: members go in reverse order, and the
    // hands refer to an input system inside the game's world.
    std::unique_ptr<VirtualInput> hands;
};

// The share 360 / count is cut to a whole number before it is multiplied. With 7 sectors it is 51,
// so k = 3 gives 51 * 4 = 204 and the last sector ends at 357, not 360.
TEST(LuckyWheelAngles, SectorKOfNStopsAtTheIntegerShareTimesKPlusOne) {
    struct Case {
        int count, k, angle;
    };
    const Case cases[] = {{4, 0, 90},  {4, 1, 180}, {4, 2, 270}, {4, 3, 360}, {7, 0, 51},
                          {7, 3, 204}, {7, 6, 357}, {8, 0, 45},  {8, 7, 360}, {1, 0, 360}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " sectors, k " + std::to_string(c.k));
        EXPECT_EQ(FortuneWheelManager::SectorAngle(c.count, c.k), c.angle);
    }
    EXPECT_FLOAT_EQ(FortuneWheelManager::Ease(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(FortuneWheelManager::Ease(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(FortuneWheelManager::Ease(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(FortuneWheelManager::Ease(1.5f), 1.0f) << "limited to 0 ... 1";
}

// Drives TurnWheelAt with draws on and just past each border. The running sums are 50, 75, 90 and
// 100, and a draw equal to a sum still belongs to that sector: 50 wins sector 0, while 50.01 wins
// sector 1.
TEST_F(LuckyWheelTest, TheDrawPicksTheFirstSectorWhoseRunningSumReachesItAndTheDiscStopsOnIt) {
    // Four sectors weighted 50, 25, 15, 10, each counting its wins.
    std::vector<int> wins(4, 0);
    std::vector<FortuneWheelSector> four(4);
    const float weights[] = {50, 25, 15, 10};
    for (size_t k = 0; k < 4; ++k) {
        four[k].TypeReward = TypeReward::Gem;
        four[k].Probability = weights[k];
        // The counter is captured by reference and k by value, so each callback keeps the index of
        // its own sector after the loop moves on.
        four[k].RewardCallback.AddListener([&wins, k] { ++wins[k]; });
    }
    // The sectors are replaced before the first turn because finalSector is compared by address
    // with an element of this vector; replacing them mid-spin would leave it pointing at a sector
    // that is gone.
    wheel->Sectors = std::move(four);
    struct Case {
        float r;
        size_t sector;
        float finalAngle;
    };
    // The final angle is ten full turns plus the sector's angle: sector 2 gives 3600 + 270 = 3870.
    // It does not depend on where the disc starts.
    const Case cases[] = {
        {0.0f, 0, 3690},  {50.0f, 0, 3690},  {50.01f, 1, 3780}, {75.0f, 1, 3780},  {75.5f, 2, 3870},
        {90.0f, 2, 3870}, {90.01f, 3, 3960}, {100.0f, 3, 3960}, {100.5f, 0, 3690},  // past every sum (a draw
                                                                                    // cannot be): sector 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        const float from = wheel->startAngle;
        wheel->TurnWheelAt(c.r);
        ASSERT_EQ(wheel->finalSector, &wheel->Sectors[c.sector]);
        EXPECT_FLOAT_EQ(wheel->finalAngle, c.finalAngle);
        EXPECT_TRUE(wheel->isStarted);
        game->StepFrames(1);
        // One frame in, the easing has barely moved the disc, so the angle must lie within a
        // degree of the start. A spin that jumped back to zero after stopping at 90 would fail
        // here.
        EXPECT_GE(wheel->Angle(), from) << "each spin starts where the last one stopped";
        EXPECT_LT(wheel->Angle(), from + 1.0f);
        const std::vector<int> before = wins;
        float furthest = wheel->Angle();
        for (int frame = 0; frame < 300 && wheel->isStarted; ++frame) {
            game->StepFrames(1);
            // The angle is sampled while the spin is still running, so whatever Angle() reports
            // after the stop cannot enter the maximum.
            if (wheel->isStarted) furthest = std::max(furthest, wheel->Angle());
        }
        EXPECT_FALSE(wheel->isStarted);
        EXPECT_NEAR(furthest, c.finalAngle, 0.05f) << "ten turns and the sector's angle, slowing to a stop";
        // The whole turns are taken off for the next start: 3690 becomes 90, and 3960 becomes 0.
        EXPECT_FLOAT_EQ(wheel->startAngle, std::fmod(c.finalAngle, 360.0f)) << "the next spin starts here";
        // DeltaAngle compares directions on the circle, so a disc at 359.999 still counts as
        // resting on 3960, where a plain subtraction would be far off.
        EXPECT_NEAR(Mathf::DeltaAngle(DiscAngle(), c.finalAngle), 0.0f, 0.01f)
            << "the disc rests on the sector";
        std::vector<int> expected = before;
        ++expected[c.sector];
        EXPECT_EQ(wins, expected) << "only the won sector pays, once";
    }
}

TEST_F(LuckyWheelTest, LabelsShowTheAmountsWithMoneyGrownByTheTotalLevelAndOneForItems) {
    SetLevels(10, 10, 10);
    const size_t money = SectorOf(TypeReward::Money);
    wheel->Sectors[money].RewardValue = 100;
    // The labels hold text that was already written, so a changed RewardValue shows only after
    // this refresh.
    wheel->UpdateRewardValue();
    // Levels 10 + 10 + 10 make the exponent 30, and 100 * 1.025^30 is about 209.76. The label
    // rounds that to 210, while the prize itself is paid unrounded, as the last check of this test
    // shows.
    const double grown = 100 * std::pow(1.025, 30);
    EXPECT_EQ(Label(money), "+" + Util::Convert(grown));
    EXPECT_EQ(Label(money), "+210");
    for (size_t k = 0; k < wheel->Sectors.size(); ++k) {
        const FortuneWheelSector& s = wheel->Sectors[k];
        SCOPED_TRACE(k);
        if (s.TypeReward == TypeReward::Hair || s.TypeReward == TypeReward::Skin) {
            EXPECT_EQ(Label(k), "+1") << "an item is one item, whatever its id";
        } else if (s.TypeReward == TypeReward::Gem || s.TypeReward == TypeReward::ShardPet) {
            EXPECT_EQ(Label(k), "+" + Util::Convert(s.RewardValue));
        }
    }
    const double before = GameManager::money();
    Win(money);
    EXPECT_DOUBLE_EQ(GameManager::money() - before, grown);
}

// For hair and skin sectors RewardValue is an item id, not an amount. The first win must change
// the saved item and leave the gems alone; the second finds the item owned and pays gems instead.
TEST_F(LuckyWheelTest, AHairWonIsOwnedAndWornAndWonAgainPaysTwentyGems) {
    const size_t hair = SectorOf(TypeReward::Hair);
    wheel->Sectors[hair].RewardValue = 5;
    ASSERT_EQ(game->SavedInt("isUnlockedItemShopHair5"), 0);
    const double gems = GameManager::gems();
    Win(hair);
    EXPECT_EQ(game->SavedInt("isUnlockedItemShopHair5"), 1);
    EXPECT_EQ(game->SavedInt("isUsingItemShopHair"), 5);
    EXPECT_EQ(game->SavedInt(SavedKeys::PlayerIdHair), 5) << "the hero puts it on";
    EXPECT_EQ(GameManager::gems(), gems);
    Win(hair);
    EXPECT_EQ(GameManager::gems(), gems + 20);
    EXPECT_EQ(game->SavedInt("isUsingItemShopHair"), 5);

    const size_t skin = SectorOf(TypeReward::Skin);
    const int id = static_cast<int>(wheel->Sectors[skin].RewardValue);
    Win(skin);
    EXPECT_EQ(game->SavedInt("isUnlockedItemShopSkins" + std::to_string(id)), 1);
    EXPECT_EQ(game->SavedInt("isUsingItemShopSkins"), id);
    // A skin dresses two body parts, so its single id has to appear under both the shirt and the
    // trousers.
    EXPECT_EQ(game->SavedInt(SavedKeys::PlayerIdShirt), id);
    EXPECT_EQ(game->SavedInt(SavedKeys::PlayerIdPants), id);
}

TEST_F(LuckyWheelTest, GemAndShardSectorsPayTheirAmount) {
    const size_t gem = SectorOf(TypeReward::Gem);
    const size_t shard = SectorOf(TypeReward::ShardPet);
    const double gems = GameManager::gems();
    const int shards = GameManager::shards();
    Win(gem);
    Win(shard);
    EXPECT_EQ(GameManager::gems() - gems, wheel->Sectors[gem].RewardValue);
    EXPECT_EQ(GameManager::shards() - shards, static_cast<int>(wheel->Sectors[shard].RewardValue));
}

// Follows one spin from entry to exit with a real draw, checking what the view takes away (the
// hero's layer, the controls, movement) and that each is given back when the spin ends.
TEST_F(LuckyWheelTest, FromTheFloorCircleTheButtonPressedOnTheScreenSpinsAndPays) {
    StandOnCircle();
    ASSERT_TRUE(station->IsViewOpen()) << "a free wheel opens at once";
    EXPECT_TRUE(station->wheelCam->activeSelf());
    EXPECT_FALSE(GameManager::i->mainCamera->cullingMask.Contains(Layers::Skin)) << "the hero's body hidden";
    EXPECT_TRUE(GameManager::i->mainCamera->cullingMask.Contains(Layers::Default));
    EXPECT_FALSE(UIController::i->control->gameObject()->activeSelf());
    EXPECT_TRUE(PlayerInputSystem::HeroHeld()(*hero));
    EXPECT_TRUE(game->IsVisible(kCloseButton));
    EXPECT_TRUE(station->fingy->activeSelf()) << "the first visit points at the button";
    EXPECT_EQ(game->SavedInt(SavedKeys::FirstTimeSpin), 1);
    game->Step(1.2f);  // the camera settles on the wheel
    game->SoundsHeard();

    PressButtonOnScreen();
    EXPECT_TRUE(wheel->isSpining);
    // The cooldown starts with the press and not with the prize. Up to three frames, 0.05 s, have
    // gone by, which is why the comparison has a tolerance.
    EXPECT_NEAR(station->TimeDelayLuckySpin.Get(), station->defaultTimeDelayLuckySpin, 0.1f);
    // Two flags track a spin: isSpining holds from the press until the whole sequence is over,
    // while isStarted covers the turning of the disc.
    EXPECT_FALSE(wheel->isStarted) << "the button sinks first";
    game->Step(0.6f);
    EXPECT_TRUE(wheel->isStarted);
    EXPECT_FALSE(station->fingy->activeSelf());
    EXPECT_FALSE(wheel->btnClose->interactable()) << "no leaving mid-spin";
    EXPECT_EQ(game->analytics().Count("play_luckspin"), 1);
    PressButtonOnScreen();
    EXPECT_EQ(game->analytics().Count("play_luckspin"), 1) << "one spin at a time";

    auto* pointer = game->world().Find(std::string(kWheel) + "/Pointer")->GetComponent<WheelPointer>();
    const int ticksBefore = pointer->ticks();
    const double money = GameManager::money(), gems = GameManager::gems();
    const int shards = GameManager::shards();
    WaitForSpinEnd();
    ASSERT_FALSE(wheel->isSpining);
    // Ten turns carry 80 pegs past the pointer, and the sector's angle a few more.
    EXPECT_GE(pointer->ticks() - ticksBefore, 80);
    std::vector<std::string> heard = game->SoundsHeard();
    for (const char* sound : {"Spin Wheel", "Wheel Tick", "Got Item Spin"})
        EXPECT_NE(std::find(heard.begin(), heard.end(), sound), heard.end()) << sound;
    EXPECT_FALSE(station->IsViewOpen());
    EXPECT_FALSE(station->isUsingLuckySpin);
    EXPECT_TRUE(GameManager::i->mainCamera->cullingMask.Contains(Layers::Skin));
    EXPECT_TRUE(UIController::i->control->gameObject()->activeSelf());
    EXPECT_FALSE(PlayerInputSystem::HeroHeld()(*hero));
    EXPECT_TRUE(wheel->btnClose->interactable());
    // The draw is random, so the winning sector isn't known here. Money, gems and shards show as a
    // higher balance; a hair or skin leaves those unchanged and shows as a worn item id.
    const bool paid = GameManager::money() > money || GameManager::gems() > gems ||
                      GameManager::shards() > shards || game->SavedInt("isUsingItemShopHair") != 0 ||
                      game->SavedInt("isUsingItemShopSkins") != 0;
    EXPECT_TRUE(paid) << "the won sector paid";
}

// Nothing of the hub stands between the wheel's view and the wheel: no sign or marker name other than the
// wheel's own is on the screen nearer the camera than the disc.
TEST_F(LuckyWheelTest, NoSignOfTheHubStandsBetweenTheViewAndTheWheel) {
    StandOnCircle();
    ASSERT_TRUE(station->IsViewOpen());
    game->Step(1.5f);  // the camera settles on the wheel
    Camera* camera = GameManager::i->mainCamera;
    const Vector3 eye = camera->transform()->position();
    const float toDisc = Vector3::Distance(eye, wheel->Circle->transform()->position());
    const Transform* own = game->world().Find(kWheel)->transform();
    int near = 0;
    for (WorldText* text : game->world().FindObjectsOfType<WorldText>()) {
        if (!text->isActiveAndEnabled() || text->text.empty() || text->transform()->IsChildOf(own)) continue;
        const Vector3 at = text->transform()->position();
        // Viewport coordinates run from 0 to 1 across the screen, and a positive z means in front
        // of the camera. Without the z test, a sign behind the viewer could project into that
        // range.
        const Vector3 v = camera->WorldToViewportPoint(at);
        // With a margin for the text's own size around its anchor.
        const bool onScreen = v.z > 0.0f && v.x > -0.15f && v.x < 1.15f && v.y > -0.15f && v.y < 1.15f;
        if (onScreen && Vector3::Distance(eye, at) < toDisc) {
            ++near;
            ADD_FAILURE() << "\"" << text->text << "\" stands in front of the wheel";
        }
    }
    EXPECT_EQ(near, 0);
}

TEST_F(LuckyWheelTest, TheCloseButtonLeavesTheCooldownAsItWas) {
    StandOnCircle();
    ASSERT_TRUE(station->IsViewOpen());
    const float before = station->TimeDelayLuckySpin.Get();
    ASSERT_TRUE(game->Tap(kCloseButton));
    EXPECT_FALSE(station->IsViewOpen());
    EXPECT_FALSE(game->IsVisible(kCloseButton));
    EXPECT_LE(station->TimeDelayLuckySpin.Get(), before);
    EXPECT_LE(station->TimeDelayLuckySpin.Get(), 0.0f) << "still free: no spin was made";
    // The hero is still on the circle and the wheel is still free, so a station that tested those
    // two conditions each frame would open again here.
    game->Step(0.5f);
    EXPECT_FALSE(station->IsViewOpen()) << "one opening per entry";
}

// Takes the station through both halves of the wait without the hero moving: first no advert can
// load, then one becomes ready. The opening must come from the station asking again, since there
// is no second entry.
TEST_F(LuckyWheelTest, WhileCoolingDownTheCircleWaitsQuietlyForAnAdvertAndOpensWhenOneIsWatched) {
    station->TimeDelayLuckySpin = 300.0f;
    game->ads().SetReady(AdFormat::Rewarded, false);
    game->ads().FailNextLoads(AdFormat::Rewarded, 1000);  // no advert comes while the hero waits
    StandOnCircle();
    EXPECT_FALSE(station->IsViewOpen());
    EXPECT_EQ(game->Notifications(), std::vector<std::string>{"Ads not available"});
    game->Step(1.0f);
    EXPECT_EQ(game->Notifications().size(), 1u) << "one notification, not one a frame";
    EXPECT_TRUE(station->adsDelayLuckySpin->activeSelf());
    EXPECT_EQ(station->timeDelayTxt->text,
              Util::ConvertTime2(static_cast<int>(station->TimeDelayLuckySpin.Get())));

    // An advert loads while the hero still stands there: the request goes out and the view opens.
    game->ads().FailNextLoads(AdFormat::Rewarded, 0);
    game->ads().SetReady(AdFormat::Rewarded, true);
    game->Step(0.2f);
    ASSERT_FALSE(game->ads().shows().empty());
    EXPECT_EQ(game->ads().shows().back().format, AdFormat::Rewarded);
    EXPECT_EQ(game->ads().shows().back().placement, FortuneWheelTrigger::kPlacement);
    EXPECT_TRUE(station->IsViewOpen());
    // About 1.5 s have been stepped since the cooldown was set to 300, so it should still be close
    // to that; the limit of 200 leaves ample room.
    EXPECT_GT(station->TimeDelayLuckySpin.Get(), 200.0f) << "the advert gives a spin, not a reset";
}

// The advert is shown but gives no reward, so the view stays shut while the in-use flag stays set.
// Leaving the circle is what clears it; without that, the second visit could not open the wheel.
TEST_F(LuckyWheelTest, AnAdvertClosedBeforeItPaidFreesTheStationWhenTheHeroWalksOff) {
    station->TimeDelayLuckySpin = 300.0f;
    game->ads().SetReady(AdFormat::Rewarded, true);
    game->ads().earnsReward = false;
    StandOnCircle();
    EXPECT_FALSE(station->IsViewOpen());
    EXPECT_TRUE(station->isUsingLuckySpin) << "marked in use while its advert was under way";
    WalkAway();
    EXPECT_FALSE(station->isUsingLuckySpin);
    game->ads().earnsReward = true;
    StandOnCircle();
    EXPECT_TRUE(station->IsViewOpen());
}

TEST_F(LuckyWheelTest, TheCooldownRunsOnWhileTheGameIsClosed) {
    const GameClock::LocalDateTime now{2026, 8, 3, 9, 30, 0};
    // The clock is frozen before the leaving time is written, so the restart measures exactly the
    // 1000 set below, with no real time mixed in.
    GameClock::SetSource([now] { return now; });
    PlayerPrefs::SetFloat(SavedKeys::TimedelayLuckySpin, 300.0f);
    Util::timeOut(Util::timeNow() - 1000);
    Restart();
    // 300 - 1000 = -700: the time away is subtracted in full and not stopped at zero. Zero or less
    // counts as free, so the view opens without an advert.
    EXPECT_FLOAT_EQ(game->SavedFloat(SavedKeys::TimedelayLuckySpin), -700.0f);
    StandOnCircle();
    EXPECT_TRUE(station->IsViewOpen()) << "free again";
}

}  // namespace
