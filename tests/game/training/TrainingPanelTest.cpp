// The training loop as a player meets it: walking onto stations, the training panel's buttons, the weight
// rows, the boosters and the VIP offers, all through the real game and its interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "combat/PlayerManager.h"
#include "combat/PlayerStats.h"
#include "content/characters/CharacterAnimations.h"
#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "core/UIController.h"
#include "core/Util.h"
#include "core/data/DataController.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Quaternion.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/services/AdMediation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/audio/AudioPlayer.h"
#include "progression/PlayerTraining.h"
#include "progression/TrainingZoneTrigger.h"
#include "services/AdManager.h"
#include "tests/harness/GameHarness.h"

namespace {

// Paths of the interface roots the tests look at. The stick is hidden while the panel or the VIP
// entry offer is up, so its visibility also tells whether the player has control back.
constexpr const char* kPanel = "MainCanvas/MainUI/UITrain";
constexpr const char* kStick = "MainCanvas/JoystickArea";
constexpr const char* kEnterVip = "MainCanvas/MainUI/UIEnterVipZone";
constexpr const char* kEndVip = "MainCanvas/MainUI/UIEndVipZone";

std::string In(const char* root, const std::string& path) {
    return std::string(root) + "/" + path;
}

// Boots the game, finds the hero and the training component, and plays through virtual keys and
// taps on the interface. Most helpers wait in whole frames with a fixed budget, so a broken game
// fails a check instead of hanging the run.
class TrainingPanel : public ::testing::Test {
protected:
    void SetUp() override {
        // The boosters are static, so they outlive a game and would leak from one test into the
        // next. They are cleared both before loading and after the test.
        PlayerTraining::isAutoTap = false;
        PlayerTraining::isX2Income = false;
        game.Step(5.5f);
        hero = GameManager::i ? GameManager::i->player : nullptr;
        ASSERT_NE(hero, nullptr);
        training = hero->playerTraining;
        ASSERT_NE(training, nullptr);
        hands = std::make_unique<VirtualInput>(InputSystem::Of(game.world()));
        // Interstitials are not held back by the gap timer, so a test sees every request.
        if (AdManager::instance) AdManager::instance->currentTimeInterBtn = 0.0f;
        // Drops the sounds heard during loading, so that a later call reports what came after this
        // point.
        game.SoundsHeard();
    }
    void TearDown() override {
        PlayerTraining::isAutoTap = false;
        PlayerTraining::isX2Income = false;
    }

    // Gives null when the station or its trigger is missing; WalkOnto checks for that before using
    // it.
    TrainingZoneTrigger* Station(const std::string& name) {
        GameObject* go = game.world().Find("Hub/Stations/" + name);
        return go ? go->GetComponent<TrainingZoneTrigger>() : nullptr;
    }
    // From a little in front of the station the hero walks in with the stick (down the screen, towards
    // the machine), stops inside the volume and stands still.
    void WalkOnto(TrainingZoneTrigger* zone) {
        // A failure here ends the helper but not the calling test, which is why callers check the
        // panel or the training state themselves afterwards.
        ASSERT_NE(zone, nullptr);
        const Vector3 spot = zone->enterPos->position();
        hero->Teleport(spot + Vector3(0, 0, 260));
        // Lets the teleport settle before the key goes down.
        game.StepFrames(2);
        hands->PressKey("s");
        // Walking lowers z, from 260 in front of the spot to within 5 of it. The limit of 240
        // frames ends the loop if something blocks the way.
        for (int frame = 0; frame < 240 && hero->transform()->position().z > spot.z + 5.0f; ++frame)
            game.StepFrames(1);
        hands->ReleaseKey("s");
        // The station reacts to a hero who stands still, so the key is released first and this
        // second gives it time to open the panel or the offer.
        game.Step(1.0f);
    }
    // Waits until the hero stands at the station and the beats run.
    void UntilBeating() {
        // Training may already have begun while no beats run yet, so tests that measure pay wait
        // here first.
        for (int frame = 0; frame < 600 && !training->IsBeating(); ++frame)
            game.StepFrames(1);
        ASSERT_TRUE(training->IsBeating());
    }
    // Searches all shows since the game started, including ones that failed to display. An earlier
    // show of the same placement also matches, so to prove that no new advert came, compare
    // AdvertsShown before and after.
    bool AdvertShown(AdFormat format, const std::string& placement) {
        for (const auto& show : game.ads().shows())
            if (show.format == format && show.placement == placement) return true;
        return false;
    }
    int AdvertsShown() { return static_cast<int>(game.ads().shows().size()); }
    bool Heard(const std::vector<std::string>& sounds, const char* name) {
        return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
    }
    // A missing object, image or sprite gives an empty name, so the comparison fails with a
    // readable message instead of a crash.
    std::string Sprite(const std::string& path) {
        GameObject* go = game.world().Find(path);
        Image* image = go ? go->GetComponent<Image>() : nullptr;
        return image && image->sprite() ? image->sprite()->name : std::string{};
    }
    // Money went down by `price` in the last tap; a training beat in that frame may have paid a little.
    void ExpectCharged(double before, double price) {
        // Room for one generous beat: twice the lesson income at a weight factor of 15. With 100
        // before, a price of 40 and an income of 2.5, results from 60 to 135 pass. The lower bound
        // has no such room, so an overcharge is caught.
        const double beat = 2 * training->moneyTrain * 15;
        EXPECT_GE(GameManager::money(), before - price - 1e-6);
        EXPECT_LE(GameManager::money(), before - price + beat);
    }
    // A missing music source reads as -1, which the check for a volume above 0 then catches.
    float Music() {
        AudioSource* music = AudioPlayer::MusicSource.get();
        return music ? music->volume : -1.0f;
    }

    GameHarness game;
    PlayerManager* hero = nullptr;
    PlayerTraining* training = nullptr;
    // Declared after the game, so it is destroyed first, while the input system it was made from
    // still exists.
    std::unique_ptr<VirtualInput> hands;
};

TEST_F(TrainingPanel, WalkingOntoAnArmsStationOpensThePanelAndTheBackButtonWalksOut) {
    EXPECT_FALSE(game.IsVisible(kPanel));
    EXPECT_TRUE(game.IsVisible(kStick));
    // Taken before entering, as the reference for both the lowered volume and the restored one.
    const float music = Music();
    ASSERT_GT(music, 0.0f);

    WalkOnto(Station("Arms1"));
    ASSERT_TRUE(game.IsVisible(kPanel)) << "standing still on the station opens the panel";
    EXPECT_FALSE(game.IsVisible(kStick));
    EXPECT_TRUE(training->isTraining);
    const BaseStats& stats = hero->playerStats->baseStats;
    EXPECT_EQ(game.TextAt(In(kPanel, "Stats/Attack/Value")), Util::Convert(stats.damageTotal));
    EXPECT_EQ(game.TextAt(In(kPanel, "Stats/Magic/Value")), Util::Convert(stats.magicDamageTotal));
    EXPECT_EQ(game.TextAt(In(kPanel, "Stats/Health/Value")), Util::Convert(stats.hpMax));
    EXPECT_EQ(game.TextAt(In(kPanel, "Board/Lesson/PowerLesson")),
              "攻击：" + Util::Convert(stats.damageTotal));
    EXPECT_EQ(game.TextAt(In(kPanel, "Board/BtnUpgrade/Price")),
              Util::Convert(DataController::i->dataLevel.Arms[0].price));
    // The weight rows and the VIP time take each other's place: a normal station shows the first,
    // a VIP station the second.
    EXPECT_TRUE(game.IsVisible(In(kPanel, "Board/Weights")));
    EXPECT_FALSE(game.IsVisible(In(kPanel, "Board/VipTime")));
    EXPECT_NEAR(Music(), music * PlayerTraining::kMusicWhileTraining, 1e-5);

    // Beats pay the lesson row: money and experience, and the counters show it.
    UntilBeating();
    const double money = GameManager::money();
    const double exp = hero->playerLevel.expCurrent.Get();
    game.Step(3.0f);
    const LessonData& row = DataController::i->dataLevel.Arms[0];
    // Turns the money earned into a number of beats. This works because no weight bonus, booster
    // or VIP rate is active, so one beat pays exactly the row's income.
    const double beats = (GameManager::money() - money) / row.income;
    // The 3 seconds may start and end in the middle of a beat, hence the tolerance of one whole
    // beat.
    EXPECT_NEAR(beats, 3.0 / CharacterAnimations::kTrainingBeatSeconds, 1.0)
        << "the clip's beat without taps";
    // The same beat count must explain the experience too. This holds as long as the hero does not
    // level up in these seconds, since that would take the requirement off.
    EXPECT_NEAR(hero->playerLevel.expCurrent.Get() - exp, beats * row.exp, 1e-9);
    EXPECT_EQ(game.TextAt("MainCanvas/HUD/Money/Amount"), Util::Convert(GameManager::money()));

    ASSERT_TRUE(game.Tap(In(kPanel, "Board/BtnBack")));
    EXPECT_TRUE(AdvertShown(AdFormat::Interstitial, "inter_back_train"));
    EXPECT_FALSE(game.IsVisible(kPanel));
    EXPECT_TRUE(game.IsVisible(kStick));
    EXPECT_FLOAT_EQ(Music(), music) << "the music is where it was before entering";
    // The panel closes at the tap, but the hero still has to walk to the exit point, and training
    // ends after that walk.
    game.Step(3.0f);
    EXPECT_FALSE(training->isTraining) << "walked out to the exit point";
    // The way out leads back towards larger z, the side from which WalkOnto came.
    EXPECT_GT(hero->transform()->position().z, Station("Arms1")->enterPos->position().z + 50.0f);
}

// Steps until `done` or the frame budget runs out; true when it came.
template <class Done>
bool Until(GameHarness& game, Done done, int frames = 300) {
    // The condition is tested before each step, so one that already holds costs no frame.
    for (int frame = 0; frame < frames; ++frame) {
        if (done()) return true;
        game.StepFrames(1);
    }
    // Asks once more, because the last step may have brought it.
    return done();
}

TEST_F(TrainingPanel, BeatsComeFromTheTrainingClipsAndTheTargetsReact) {
    struct Case {
        const char* station;
        const char* state;
        const char* pivot;  // the target's moving part, if it has one
    };
    // Body1 has no moving target. Its null pivot selects the other branch, which follows the
    // barbell instead.
    for (const Case& c : {Case{"Arms1", "Arms", "Stand/Target/Swing"},
                          Case{"Magic1", "Magic", "Target/Wobble"}, Case{"Body1", "Body", nullptr}}) {
        SCOPED_TRACE(c.station);
        TrainingZoneTrigger* zone = Station(c.station);
        WalkOnto(zone);
        UntilBeating();
        Animator* anim = hero->anim;
        // The animator may still be blending into the training clip, and then the state shows up
        // as the next one, not the current one.
        EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName(c.state) ||
                    anim->GetNextAnimatorStateInfo(0).IsName(c.state));
        ASSERT_TRUE(game.Tap(In(kPanel, "TapArea")));
        EXPECT_FLOAT_EQ(anim->GetFloat("TrainSpeed"), training->maxSpeed) << "the clip runs at the tap speed";
        if (c.pivot) {
            Transform* pivot = zone->transform()->Find(c.pivot);
            ASSERT_NE(pivot, nullptr);
            // A rise in money marks the frame of a beat. The 30 frames allowed for the swing are
            // counted from there, so the check ties the target's movement to the strike.
            const double money = GameManager::money();
            ASSERT_TRUE(Until(game, [&] { return GameManager::money() > money; }));
            EXPECT_TRUE(Until(
                game,
                [&] { return Quaternion::Angle(pivot->localRotation(), Quaternion::identity()) > 2.0f; }, 30))
                << "struck, the target swings";
        } else {
            // The barbell is in the hero's hands, between them as they move.
            ASSERT_EQ(zone->weightParent->transform()->parent(), training->weightHolder);
            const Vector3 left = anim->GetBoneTransform("LeftHand")->position();
            const Vector3 right = anim->GetBoneTransform("RightHand")->position();
            // The holder must sit midway between the two hand bones, within one unit.
            EXPECT_LT((training->weightHolder->position() - (left + right) * 0.5f).magnitude(), 1.0f);
            // Tracks the lowest and highest point of the barbell over the next 30 frames. The lift
            // is judged by the distance between them, so it does not matter in which phase of the
            // clip the sampling starts.
            float low = training->weightHolder->position().y;
            float high = low;
            for (int frame = 0; frame < 30; ++frame) {
                game.StepFrames(1);
                low = std::min(low, training->weightHolder->position().y);
                high = std::max(high, training->weightHolder->position().y);
            }
            EXPECT_GT(high - low, 40.0f) << "lifted overhead";
        }
        // Training has to end here, or the hero would still be busy when the loop walks him onto
        // the next station.
        ASSERT_TRUE(game.Tap(In(kPanel, "Board/BtnBack")));
        game.Step(3.0f);
    }
}

TEST_F(TrainingPanel, TapsHoldTheFastSpeedAndASecondWithoutTapsFallsBackToTheSlowOne) {
    WalkOnto(Station("Arms2"));
    UntilBeating();
    const std::string area = In(kPanel, "TapArea");
    const std::string hint = In(kPanel, "TapHint");
    // No tap has been made yet, so training starts at the slow speed.
    EXPECT_EQ(training->currentSpeed, training->minSpeed);
    EXPECT_TRUE(game.IsVisible(hint)) << "the hint invites a tap while training is slow";
    struct Gap {
        float seconds;
        float speedBeforeNextTap;
    };
    // Taps half a second apart hold the top speed; a gap of 1.3 s lets it fall back between them.
    for (const Gap gap : {Gap{0.5f, 5.0f}, Gap{0.5f, 5.0f}, Gap{1.3f, 1.0f}, Gap{0.5f, 5.0f}}) {
        SCOPED_TRACE(gap.seconds);
        ASSERT_TRUE(game.Tap(area));
        // The speed jumps to the top at the tap itself, with no frames stepped in between.
        EXPECT_EQ(training->currentSpeed, training->maxSpeed);
        EXPECT_FALSE(game.IsVisible(hint));
        game.Step(gap.seconds);
        EXPECT_EQ(training->currentSpeed, gap.speedBeforeNextTap);
        // The hint shows exactly when the speed is the slow one: hidden after a gap of 0.5 s, back
        // after 1.3 s.
        EXPECT_EQ(game.IsVisible(hint), gap.speedBeforeNextTap == training->minSpeed);
    }
}

TEST_F(TrainingPanel, TheUpgradeButtonBuysLessonsUntilTheLastRow) {
    WalkOnto(Station("Body1"));
    ASSERT_TRUE(game.IsVisible(kPanel));
    const auto& lessons = DataController::i->dataLevel;
    const std::string upgrade = In(kPanel, "Board/BtnUpgrade");
    const std::string price = In(kPanel, "Board/BtnUpgrade/Price");
    EXPECT_EQ(game.TextAt(In(kPanel, "Board/Lesson/PowerLesson")),
              "血量：" + Util::Convert(lessons.Body[0].bonusStat));

    // A fresh save cannot pay for the first lesson, so this tap must end in a message and leave
    // the saved level alone.
    ASSERT_TRUE(game.Tap(upgrade));
    EXPECT_EQ(game.Notifications(), std::vector<std::string>{"没有足够金钱"});
    EXPECT_EQ(game.SavedInt(SavedKeys::PlayerLevelBody), 0);

    GameManager::UpdateMoney(lessons.Body[0].price + 5);
    // Empties the list of sounds, so the success sound found below must come from this purchase.
    game.SoundsHeard();
    const double before = GameManager::money();
    ASSERT_TRUE(game.Tap(upgrade));
    EXPECT_EQ(game.SavedInt(SavedKeys::PlayerLevelBody), 1);
    ExpectCharged(before, lessons.Body[0].price);
    EXPECT_TRUE(Heard(game.SoundsHeard(), "UpgradeSuccess"));
    EXPECT_EQ(game.TextAt(price), Util::Convert(lessons.Body[1].price)) << "the next lesson's price";
    EXPECT_EQ(game.TextAt(In(kPanel, "Stats/Health/Value")), Util::Convert(lessons.Body[1].bonusStat));
    EXPECT_EQ(game.TextAt(In(kPanel, "Board/Lesson/PowerLesson")),
              "血量：" + Util::Convert(lessons.Body[1].bonusStat));
    // The running training has to take over the new row at once, without the hero leaving the
    // station.
    EXPECT_NEAR(training->moneyTrain, lessons.Body[1].income, 1e-12) << "beats pay the new row";

    // At the last row of the Arms table (the bound of every kind) the price reads MAX and the button
    // only says so.
    const int top = static_cast<int>(lessons.Arms.size()) - 1;
    // This goes straight into the save, past the panel that is open. Leaving and walking onto
    // another Body station makes the panel read the new level.
    game.game().prefs().SetInt(SavedKeys::PlayerLevelBody, top);
    ASSERT_TRUE(game.Tap(In(kPanel, "Board/BtnBack")));
    game.Step(3.0f);
    WalkOnto(Station("Body2"));
    EXPECT_EQ(game.TextAt(price), "MAX");
    // With this much money, a refusal can only be about the level.
    GameManager::UpdateMoney(1e12);
    const double rich = GameManager::money();
    ASSERT_TRUE(game.Tap(upgrade));
    EXPECT_EQ(game.Notifications().back(), "等级最大");
    // Compared with at least, because a training beat may pay a little during the tap.
    EXPECT_GE(GameManager::money(), rich) << "nothing charged";
    EXPECT_EQ(game.SavedInt(SavedKeys::PlayerLevelBody), top);
}

TEST_F(TrainingPanel, WeightRowsShowFourStatesAndAreBoughtInOrderWithMoneyOrAnAdvert) {
    WalkOnto(Station("Arms1"));
    ASSERT_TRUE(game.IsVisible(kPanel));
    // Both helpers build paths for a weight row. A row has a child for each thing it can show,
    // such as Equipped, Owned, Video, Price or Lock, and the state is read from which of them is
    // visible.
    auto row = [](int id) { return std::string(kPanel) + "/Board/Weights/Weight" + std::to_string(id); };
    auto shows = [&](int id, const char* label) { return game.IsVisible(row(id) + "/" + label); };
    const double price1 = DataController::i->GetWeightInfo(TypeTrainZone::Arms, 1).price;
    const double price2 = DataController::i->GetWeightInfo(TypeTrainZone::Arms, 2).price;

    // A fresh save: the free weight is equipped, the next can be had, the rest are locked.
    EXPECT_EQ(Sprite(row(0)), "WeightEquipped");
    EXPECT_TRUE(shows(0, "Equipped"));
    EXPECT_EQ(game.TextAt(row(1) + "/Bonus"), "+15%");
    EXPECT_EQ(Sprite(row(1)), "WeightBuyable");
    EXPECT_TRUE(shows(1, "Video")) << "too poor: an advert instead of the price";
    EXPECT_EQ(Sprite(row(2)), "WeightLocked");
    EXPECT_TRUE(shows(2, "Lock"));
    EXPECT_FALSE(shows(2, "Icon"));

    // Earning enough turns the advert into the price at the next money change.
    GameManager::UpdateMoney(price1 + 10);
    // The open panel must follow the balance by itself: no tap and no new visit to the station
    // comes between the money and this check.
    EXPECT_TRUE(shows(1, "Price"));
    EXPECT_EQ(game.TextAt(row(1) + "/Price/Text"), Util::Convert(price1));

    // A locked row says so and changes nothing.
    const int adverts = AdvertsShown();
    ASSERT_TRUE(game.Tap(row(2)));
    // This is the first message since the game started, so the count is exactly one.
    EXPECT_EQ(game.Notifications().size(), 1u);
    EXPECT_EQ(game.SavedInt(SavedKeys::IsUnlockedWeight(TypeTrainZone::Arms, 2)), 0);
    EXPECT_EQ(AdvertsShown(), adverts);

    // Buying equips at once: every Arms station shows it and beats pay its bonus.
    game.SoundsHeard();
    // Read again right before the tap, as beats have been paying since the money was granted.
    double before = GameManager::money();
    ASSERT_TRUE(game.Tap(row(1)));
    ExpectCharged(before, price1);
    EXPECT_TRUE(Heard(game.SoundsHeard(), "BuyingStuff"));
    EXPECT_EQ(game.SavedInt(SavedKeys::IsUnlockedWeight(TypeTrainZone::Arms, 1)), 1);
    EXPECT_EQ(game.SavedInt(SavedKeys::IsUsingWeight(TypeTrainZone::Arms)), 1);
    EXPECT_EQ(Station("Arms2")->currentLevelWeight(), 1);
    // The weight in use is saved per kind, not per station, so buying at Arms1 must also change
    // Arms2 and the VIP station of that kind.
    for (const char* name : {"Arms1", "Arms2", "VipArms"}) {
        SCOPED_TRACE(name);
        const auto& models = Station(name)->weights;
        // The checks below read up to index 2, so at least three models are needed.
        ASSERT_GT(models.size(), 2u);
        EXPECT_TRUE(models[1]->activeSelf()) << "every Arms station shows the bought weight's model";
        EXPECT_FALSE(models[0]->activeSelf());
        EXPECT_FALSE(models[2]->activeSelf());
    }
    EXPECT_EQ(Sprite(row(1)), "WeightEquipped");
    EXPECT_EQ(Sprite(row(0)), "WeightOwned");
    EXPECT_TRUE(shows(0, "Owned"));
    EXPECT_EQ(Sprite(row(2)), "WeightBuyable") << "the next one opens";

    // Pressing the equipped row does nothing; an owned one is equipped again.
    ASSERT_TRUE(game.Tap(row(1)));
    // Tapping the equipped row must not take the weight off.
    EXPECT_EQ(game.SavedInt(SavedKeys::IsUsingWeight(TypeTrainZone::Arms)), 1);
    ASSERT_TRUE(game.Tap(row(0)));
    EXPECT_EQ(game.SavedInt(SavedKeys::IsUsingWeight(TypeTrainZone::Arms)), 0);
    EXPECT_EQ(Station("Arms1")->currentLevelWeight(), 0);
    EXPECT_EQ(Sprite(row(0)), "WeightEquipped");
    EXPECT_EQ(Sprite(row(1)), "WeightOwned");

    // Short of money, the row offers an advert: a failed one changes nothing, a watched one gives the
    // weight without charging.
    ASSERT_LT(GameManager::money(), price2);
    game.ads().failsToDisplay = true;
    ASSERT_TRUE(game.Tap(row(2)));
    // The show is recorded even though it failed, so the proof that nothing was given is the saved
    // unlock flag below.
    EXPECT_TRUE(AdvertShown(AdFormat::Rewarded, "rv_BuyWeightArms2"));
    EXPECT_EQ(game.Notifications().back(), "Ads not available");
    EXPECT_EQ(game.SavedInt(SavedKeys::IsUnlockedWeight(TypeTrainZone::Arms, 2)), 0);
    game.ads().failsToDisplay = false;
    before = GameManager::money();
    ASSERT_TRUE(game.Tap(row(2)));
    EXPECT_EQ(game.SavedInt(SavedKeys::IsUnlockedWeight(TypeTrainZone::Arms, 2)), 1);
    EXPECT_EQ(Station("Arms2")->currentLevelWeight(), 2);
    // A price of 0 means the balance may grow by a beat but must not drop.
    ExpectCharged(before, 0);

    // The rows of another kind are that kind's own.
    ASSERT_TRUE(game.Tap(In(kPanel, "Board/BtnBack")));
    // Gives the hero time to walk out before the teleport to the next station.
    game.Step(3.0f);
    WalkOnto(Station("Magic1"));
    EXPECT_EQ(Sprite(row(0)), "WeightEquipped");
    EXPECT_EQ(Sprite(row(1)), "WeightBuyable");
    EXPECT_TRUE(shows(1, "Icon")) << "a row locked for another kind shows its picture again";
    EXPECT_EQ(Sprite(row(2)), "WeightLocked");
}

TEST_F(TrainingPanel, BoostersAndTheGiftComeWithAdvertsAndTheBoosterTimesRunOnlyWhileThePanelIsUp) {
    // Shortens the booster, set before it is started, so that its whole run fits into the test.
    GameManager::i->timeAutoTap = 4.0f;
    WalkOnto(Station("Arms1"));
    UntilBeating();
    const std::string autoTap = In(kPanel, "Boosters/BtnAutoTap");
    const std::string x2 = In(kPanel, "Boosters/BtnX2Income");
    const std::string gift = In(kPanel, "Boosters/BtnMoneyGift");

    ASSERT_TRUE(game.Tap(autoTap));
    EXPECT_TRUE(AdvertShown(AdFormat::Rewarded, "rv_autoTap"));
    EXPECT_TRUE(PlayerTraining::isAutoTap);
    // The button's look changes as frames are stepped, not within the tap.
    game.StepFrames(2);
    EXPECT_TRUE(game.IsVisible(autoTap + "/Cover"));
    EXPECT_FALSE(game.IsVisible(autoTap + "/Face"));
    EXPECT_TRUE(game.IsVisible(In(kPanel, "AutoTapOn")));
    EXPECT_EQ(training->currentSpeed, training->maxSpeed) << "fast without a tap";
    // Counts the shows instead of looking for the placement, since the first advert for this
    // button already matches it.
    const int adverts = AdvertsShown();
    ASSERT_TRUE(game.Tap(autoTap));
    EXPECT_EQ(AdvertsShown(), adverts) << "no second advert while it runs";

    // Away from the panel the booster waits.
    game.Step(1.0f);
    ASSERT_TRUE(game.Tap(In(kPanel, "Board/BtnBack")));
    // Five seconds are longer than the whole 4 s booster, so it is still running afterwards only
    // if its time stood still away from the panel.
    game.Step(5.0f);
    EXPECT_TRUE(PlayerTraining::isAutoTap);
    WalkOnto(Station("Arms1"));
    // About 1 s was used before leaving. Another 3.5 s at the station brings the sum above 4 s, so
    // the booster has to be over.
    game.Step(3.5f);
    EXPECT_FALSE(PlayerTraining::isAutoTap) << "4 s of panel time in all";
    EXPECT_TRUE(game.IsVisible(autoTap + "/Face"));
    EXPECT_FALSE(game.IsVisible(autoTap + "/Cover"));

    // Double income: a beat pays twice the lesson's income.
    ASSERT_TRUE(game.Tap(x2));
    EXPECT_TRUE(AdvertShown(AdFormat::Rewarded, "rv_x2Income"));
    EXPECT_TRUE(PlayerTraining::isX2Income);
    UntilBeating();
    const double income = DataController::i->dataLevel.Arms[0].income;
    double before = GameManager::money();
    // Stops on the first frame in which the balance changes, so the difference is the pay of a
    // single beat.
    for (int frame = 0; frame < 300 && GameManager::money() == before; ++frame)
        game.StepFrames(1);
    EXPECT_NEAR(GameManager::money() - before, 2 * income, 1e-9);

    // The gift: 800 at lesson level 0, paid only for a watched advert.
    EXPECT_EQ(game.TextAt(gift + "/Face/Amount"), "800");
    game.ads().failsToDisplay = true;
    before = GameManager::money();
    ASSERT_TRUE(game.Tap(gift));
    EXPECT_EQ(game.Notifications().back(), "Ads not available");
    // The failed advert must not pay the 800, but beats go on meanwhile; two doubled beats are
    // allowed for.
    EXPECT_NEAR(GameManager::money(), before, income * 2 * 2);
    game.ads().failsToDisplay = false;
    before = GameManager::money();
    ASSERT_TRUE(game.Tap(gift));
    EXPECT_TRUE(AdvertShown(AdFormat::Rewarded, "rv_money"));
    // A lower bound, because a beat may pay on top of the gift.
    EXPECT_GE(GameManager::money() - before, 800.0);
}

// The worked example of a beat's pay (income 10, weight 1.5, double income: 30, and 60 with twice the
// experience at a VIP station), with the shipped income and everything bought through the panel.
TEST_F(TrainingPanel, ABeatPaysTheWeightTheBoosterAndTheVipRate) {
    const LessonData& row = DataController::i->dataLevel.Arms[0];
    const float bonus = DataController::i->GetWeightInfo(TypeTrainZone::Arms, 1).bonusMoney;
    WalkOnto(Station("Arms1"));
    // Adds the full price, so the row is bought with money and not through an advert.
    GameManager::UpdateMoney(DataController::i->GetWeightInfo(TypeTrainZone::Arms, 1).price);
    ASSERT_TRUE(game.Tap(In(kPanel, "Board/Weights/Weight1")));
    ASSERT_TRUE(game.Tap(In(kPanel, "Boosters/BtnX2Income")));
    ASSERT_TRUE(PlayerTraining::isX2Income);
    ASSERT_TRUE(game.Tap(In(kPanel, "Board/BtnBack")));
    game.Step(3.0f);
    // Gives the VIP station its time in advance, so walking onto it starts training directly
    // instead of bringing up the offer.
    Station("VipArms")->SetNewTimeInVipZone();
    struct Case {
        const char* station;
        double money, exp;
    };
    // Arms2 is not the station where the weight was bought, so the first case also shows that the
    // bonus applies to the kind. The VIP case doubles that money again and is the one that doubles
    // experience.
    for (const Case& c : {Case{"Arms2", row.income * bonus * 2, row.exp},
                          Case{"VipArms", row.income * bonus * 2 * 2, row.exp * 2}}) {
        SCOPED_TRACE(c.station);
        WalkOnto(Station(c.station));
        UntilBeating();
        const double money = GameManager::money();
        const double exp = hero->playerLevel.expCurrent.Get();
        // Waits for one beat. Both differences are taken on the frame it pays, before a second one
        // can add to them.
        for (int frame = 0; frame < 300 && GameManager::money() == money; ++frame)
            game.StepFrames(1);
        EXPECT_NEAR(GameManager::money() - money, c.money, 1e-9);
        EXPECT_NEAR(hero->playerLevel.expCurrent.Get() - exp, c.exp, 1e-9);
        ASSERT_TRUE(game.Tap(In(kPanel, "Board/BtnBack")));
        game.Step(3.0f);
    }
}

TEST_F(TrainingPanel, AFreshVipStationAsksForAnAdvertAndItsTimeSurvivesLeaving) {
    TrainingZoneTrigger* vip = Station("VipArms");
    WalkOnto(vip);
    EXPECT_FALSE(training->isTraining) << "no time yet";
    ASSERT_TRUE(game.IsVisible(kEnterVip));
    EXPECT_EQ(game.TextAt(In(kEnterVip, "Board/KindText")), "训练手臂");
    EXPECT_TRUE(game.IsVisible(In(kEnterVip, "Frame/手臂")));
    EXPECT_FALSE(game.IsVisible(In(kEnterVip, "Frame/身体")));
    EXPECT_TRUE(vip->cameraTrain->activeSelf()) << "the live view of the station";
    EXPECT_FALSE(game.IsVisible(kStick)) << "the offer takes the screen";

    // Declining closes the offer; the hero has to walk off and on again to be asked again.
    ASSERT_TRUE(game.Tap(In(kEnterVip, "Board/BtnNoThanks")));
    EXPECT_FALSE(game.IsVisible(kEnterVip));
    EXPECT_FALSE(vip->cameraTrain->activeSelf());
    EXPECT_TRUE(game.IsVisible(kStick));
    // The hero still stands on the station, and this second must not bring the offer back.
    game.Step(1.0f);
    EXPECT_FALSE(game.IsVisible(kEnterVip));

    WalkOnto(vip);
    ASSERT_TRUE(game.IsVisible(kEnterVip));
    ASSERT_TRUE(game.Tap(In(kEnterVip, "Board/BtnEnter")));
    // The placement name ends with the kind of the station.
    EXPECT_TRUE(AdvertShown(AdFormat::Rewarded, "rv_enter_vip_zoneArms"));
    EXPECT_FALSE(game.IsVisible(kEnterVip));
    ASSERT_TRUE(training->isTraining);
    EXPECT_TRUE(game.IsVisible(In(kPanel, "Board/VipTime")));
    EXPECT_FALSE(game.IsVisible(In(kPanel, "Board/Weights")));
    UntilBeating();
    const double before = GameManager::money();
    // Waiting for the first change in the balance isolates one beat, here at a station with no
    // weight bought and no booster running.
    for (int frame = 0; frame < 300 && GameManager::money() == before; ++frame)
        game.StepFrames(1);
    EXPECT_NEAR(GameManager::money() - before, 2 * DataController::i->dataLevel.Arms[0].income, 1e-9)
        << "a VIP beat pays double";

    // 120 s left when leaving: coming back later costs no advert and finds the same time.
    vip->timeInVipZoneRemaining(120.0f);
    game.StepFrames(2);
    // Two frames have already taken a little off the 120 s, and the rest is shown in whole seconds
    // rounded down, hence 01:59.
    EXPECT_EQ(game.TextAt(In(kPanel, "Board/VipTime/Time")), "01:59");
    ASSERT_TRUE(game.Tap(In(kPanel, "Board/BtnBack")));
    game.Step(3.0f);
    // The stay also runs while the hero walks in and out.
    const float left = vip->timeInVipZoneRemaining();
    // A little stay time passes while the hero is still on his way, so the value is near 120 and
    // not equal to it.
    EXPECT_NEAR(left, 120.0f, 1.5f);
    // The hero is outside now, so these five seconds must not change the time left.
    game.Step(5.0f);
    EXPECT_FLOAT_EQ(vip->timeInVipZoneRemaining(), left) << "the time runs only while training there";
    const int adverts = AdvertsShown();
    WalkOnto(vip);
    EXPECT_TRUE(training->isTraining);
    EXPECT_FALSE(game.IsVisible(kEnterVip));
    // Together with the hidden offer, this proves the second visit used up the old stay and was
    // not paid for again.
    EXPECT_EQ(AdvertsShown(), adverts);
    EXPECT_NEAR(vip->timeInVipZoneRemaining(), left, 1.5f);
}

TEST_F(TrainingPanel, WhenTheVipTimeRunsOutTheOfferCountsDownAndSendsTheHeroOut) {
    struct Case {
        const char* what;
        bool tapContinue;
        bool advertFails;
        bool staysTraining;
    };
    const Case cases[] = {
        {"left to run out", false, false, false},
        {"a failed advert keeps the countdown", true, true, false},
        {"a watched advert renews the stay", true, false, true},
    };
    TrainingZoneTrigger* vip = Station("VipMagic");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins with a full stay, so walking in starts training without the entry
        // offer.
        vip->SetNewTimeInVipZone();
        WalkOnto(vip);
        ASSERT_TRUE(training->isTraining);
        vip->timeInVipZoneRemaining(0.5f);
        // The stay ends 0.5 s into this step, so the offer has been up for about 0.1 s. A ten
        // second countdown then stands at 9.9 and, rounded down, shows 9s.
        game.Step(0.6f);
        ASSERT_TRUE(game.IsVisible(kEndVip));
        EXPECT_EQ(game.TextAt(In(kEndVip, "Countdown")), "9s");
        EXPECT_TRUE(training->isTraining) << "training goes on while the offer is up";
        if (c.tapContinue) {
            // Set for this one tap and cleared right after it, so later adverts in the loop are
            // not affected.
            game.ads().failsToDisplay = c.advertFails;
            ASSERT_TRUE(game.Tap(In(kEndVip, "BtnContinue")));
            game.ads().failsToDisplay = false;
            EXPECT_TRUE(AdvertShown(AdFormat::Rewarded, "rv_continue_vip_zone"));
        }
        if (c.advertFails) {
            EXPECT_EQ(game.Notifications().back(), "Ads not available");
            EXPECT_TRUE(game.IsVisible(kEndVip));
        }
        game.Step(4.0f);
        // A renewed stay has no countdown to read. In the other cases about 4.1 s have passed, 5.9
        // are left and 5s is shown; the failed advert must not have restarted it.
        if (!c.staysTraining) {
            EXPECT_EQ(game.TextAt(In(kEndVip, "Countdown")), "5s");
        }
        // Brings the countdown to about 10.1 s in all, just past its end.
        game.Step(6.0f);
        EXPECT_FALSE(game.IsVisible(kEndVip));
        // Time for the hero to be walked out before the training state is read.
        game.Step(2.0f);
        EXPECT_EQ(training->isTraining, c.staysTraining);
        if (c.staysTraining) {
            // Since the advert was watched, 4 + 6 + 2 = 12 seconds have passed, so a stay of 300 s
            // should stand near 288.
            EXPECT_NEAR(vip->timeInVipZoneRemaining(), 300.0f - 12.0f, 1.0f) << "a fresh stay, not added";
            ASSERT_TRUE(game.Tap(In(kPanel, "Board/BtnBack")));
            game.Step(3.0f);
        } else {
            // Without time the station does not let the hero train; the next case renews the stay
            // before walking in.
            EXPECT_FALSE(vip->canEnterTrain);
        }
        game.Step(3.0f);
    }
}

TEST(TrainingStart, TheStartSituationPutsTheHeroAtTheStationWithThePanelOpen) {
    for (const char* name : {"train:Arms", "train:Magic", "train:Body", "train:VipArms"}) {
        SCOPED_TRACE(name);
        // The second argument names the situation the game starts in. Each pass builds its own
        // game, which is gone before the next one is made.
        GameHarness started(12345, name);
        // Covers the loading as well as the arrival at the station, and the beats must be running
        // by the end of it.
        started.Step(6.0f);
        EXPECT_TRUE(started.IsVisible(kPanel));
        PlayerManager* player = GameManager::i->player;
        EXPECT_TRUE(player->playerTraining->isTraining);
        EXPECT_TRUE(player->playerTraining->IsBeating());
        // Checked in both directions: the VIP time shows at the VIP station and stays hidden at
        // the other three.
        EXPECT_EQ(started.IsVisible(In(kPanel, "Board/VipTime")), std::string(name) == "train:VipArms");
    }
}

// A rectangle of the interface as drawn on the screen.
struct Box {
    float left, bottom, right, top;
    // The comparisons are strict, so boxes that just touch do not overlap: one ending at x = 100
    // and one starting at x = 100 are apart.
    bool Overlaps(const Box& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
    float Area() const { return (right - left) * (top - bottom); }
};

// Takes corner 0 as the bottom left and corner 2 as the top right, which fits rectangles that are
// not turned. The object must have a RectTransform, as there is no check here.
Box BoxOf(const GameObject* go) {
    Vector3 c[4];
    go->GetComponent<RectTransform>()->GetWorldCorners(c);
    return Box{c[0].x, c[0].y, c[2].x, c[2].y};
}

// The buttons up on the screen, but for tap areas that fill it (they lie under everything by design) and
// those under `except`.
std::vector<GameObject*> ButtonsOnScreen(World& world, const Transform* except = nullptr) {
    const Box screen = BoxOf(world.Find("MainCanvas/MainUI"));
    std::vector<GameObject*> found;
    for (Button* button : world.FindObjectsOfType<Button>()) {
        GameObject* go = button->gameObject();
        // Hidden buttons cover nothing, and one without a RectTransform has no box to measure.
        if (!go->activeInHierarchy() || !go->GetComponent<RectTransform>()) continue;
        if (except && go->transform()->IsChildOf(except)) continue;
        // On a screen of 1000 by 2000 units, a button of more than 1000000 square units counts as
        // a tap area and is left out.
        if (BoxOf(go).Area() > screen.Area() * 0.5f) continue;
        found.push_back(go);
    }
    return found;
}

// At the station the stat column sits under the head-up buttons, not over them: every button still on the
// screen can be seen and tapped whole.
TEST(TrainingStart, TheStatColumnCoversNoButtonOnTheScreen) {
    GameHarness started(12345, "train:Arms");
    started.Step(6.0f);
    ASSERT_TRUE(started.IsVisible(kPanel));
    GameObject* column = started.world().Find(In(kPanel, "Stats"));
    ASSERT_NE(column, nullptr);
    // Counts the comparisons, so that the test cannot pass merely because no button was found.
    int checked = 0;
    for (const char* row : {"Attack", "Magic", "Health"}) {
        SCOPED_TRACE(row);
        GameObject* pill = started.world().Find(In(kPanel, std::string("Stats/") + row));
        ASSERT_NE(pill, nullptr);
        // A hidden row could still have a box, and comparing that would say nothing about what the
        // player sees.
        ASSERT_TRUE(pill->activeInHierarchy());
        const Box rowBox = BoxOf(pill);
        for (GameObject* go : ButtonsOnScreen(started.world())) {
            ++checked;
            EXPECT_FALSE(rowBox.Overlaps(BoxOf(go))) << "the row covers " << go->name();
        }
    }
    EXPECT_GT(checked, 0);
}

// The offer of a VIP station frames the station's live view between the head-up buttons and below the
// stat chips: neither the frame's edges nor its ribbon cross any of them.
TEST(TrainingStart, TheVipOfferFrameCrossesNoneOfTheHeadUpDisplay) {
    GameHarness started(12345, "vipoffer:Arms");
    started.Step(6.0f);
    constexpr const char* kOffer = "MainCanvas/MainUI/UIEnterVipZone";
    ASSERT_TRUE(started.IsVisible(kOffer));
    GameObject* frame = started.world().Find(In(kOffer, "Frame"));
    ASSERT_NE(frame, nullptr);
    // The frame's parent is the root of the offer, so the offer's own buttons are left out and
    // those of the rest of the screen remain.
    std::vector<GameObject*> covered = ButtonsOnScreen(started.world(), frame->transform()->parent());
    ASSERT_NE(UIController::i, nullptr);
    ASSERT_NE(UIController::i->stats, nullptr);
    ASSERT_TRUE(UIController::i->stats->activeInHierarchy()) << "the stat chips stay up under the offer";
    // The chips are not gathered as a button, so they join the list by hand.
    covered.push_back(UIController::i->stats);
    // The chips alone would make one entry; more than one means that at least one button is
    // compared too.
    ASSERT_GT(covered.size(), 1u);
    for (int k = 0; k < frame->transform()->childCount(); ++k) {
        GameObject* piece = frame->transform()->GetChild(k)->gameObject();
        // The other children of the frame, such as the pictures named after a kind, are not held
        // to this rule.
        if (piece->name() != "Edge" && piece->name() != "Ribbon") continue;
        // The index is part of the trace because pieces are matched by name and several may share
        // one.
        SCOPED_TRACE(piece->name() + " " + std::to_string(k));
        for (GameObject* go : covered)
            EXPECT_FALSE(BoxOf(piece).Overlaps(BoxOf(go))) << "it crosses " << go->name();
    }
}

}  // namespace
