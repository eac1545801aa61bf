/*
 * Runs the whole game in a GameHarness and checks weight training end to end: walking into a
 * station, beats that pay money and experience, VIP time, tap speed, lesson purchases and leaving
 * again. The fixture starts the game, builds the stations and finds the hero; tests then place the
 * hero with Teleport, let simulated time pass with Step or StepFrames, and read results from
 * public fields, the static money balance, pop-ups, sounds and saved keys. Time moves only when a
 * test steps the harness, so values must be sampled before the step whose effect is measured. The
 * last test does without the fixture, because it has to damage the save and restart the game
 * itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "combat/PlayerLocomotionManager.h"
#include "combat/PlayerManager.h"
#include "combat/PlayerStats.h"
#include "combat/input/PlayerInputSystem.h"
#include "content/characters/CharacterAnimations.h"
#include "content/training/TrainingStations.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "core/data/DataController.h"
#include "core/ui/NotiNoAds.h"
#include "meta/missions/DailyTaskController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/input/VirtualInput.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/World.h"
#include "platform/ui/Text.h"
#include "presentation/audio/AudioPlayer.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "progression/PlayerTraining.h"
#include "progression/PrismProjectileScript.h"
#include "progression/TrainingWeights.h"
#include "progression/TrainingZoneTrigger.h"
#include "tests/harness/GameHarness.h"

namespace {

// A component so that the dispatcher's callbacks can be bound to an object living in the world.
// The fixture registers it after start-up and station building, so both counts begin at zero and
// hold only what a test itself causes.
struct EventCounter : Component {
    int npcLayer = 0;
    int shoulder = 0;
    void OnNpcLayer() { ++npcLayer; }
    void OnShoulder() { ++shoulder; }
};

// Horizontal length only: positions are compared on the ground plane, because the walk can end
// slightly above the floor. The vector is taken by value, so clearing y does not touch the
// caller's copy.
float Flat(Vector3 v) {
    v.y = 0;
    return v.magnitude();
}

class Training : public ::testing::Test {
protected:
    // The order matters: GameManager::i and its player exist only after the game has run for a
    // while, and Build needs both the Hub object and the hero. A fatal assertion here makes gtest
    // skip the test body, so the tests use hero and training without checking them again.
    void SetUp() override {
        game.Step(5.5f);
        World& world = game.world();
        world.MakeCurrent();
        hero = GameManager::i ? GameManager::i->player : nullptr;
        ASSERT_NE(hero, nullptr);
        TrainingStations::Build(world, world.Find("Hub"), hero);
        training = hero->GetComponent<PlayerTraining>();
        ASSERT_NE(training, nullptr);
        // The boosters are static and would outlive this test's world, so they are cleared both
        // here and in TearDown; one left on would double the income or raise the speed in the next
        // test.
        PlayerTraining::isAutoTap = false;
        PlayerTraining::isX2Income = false;
        hands = std::make_unique<VirtualInput>(InputSystem::Of(world));
        events = world.CreateGameObject("TestEvents")->AddComponent<EventCounter>();
        Observer::EventDispatcher::Instance().RegisterListener(
            EventID::NpcLayerChange, Observer::EventCallback::Bind<&EventCounter::OnNpcLayer>(events));
        Observer::EventDispatcher::Instance().RegisterListener(
            EventID::PetSwitchShoulder, Observer::EventCallback::Bind<&EventCounter::OnShoulder>(events));
    }
    void TearDown() override {
        PlayerTraining::isAutoTap = false;
        PlayerTraining::isX2Income = false;
    }

    // Gives null for an unknown station name instead of failing, so the caller or EnterAndTrain
    // has to assert on the result.
    TrainingZoneTrigger* Station(const std::string& name) {
        GameObject* go = game.world().Find("Hub/Stations/" + name);
        return go ? go->GetComponent<TrainingZoneTrigger>() : nullptr;
    }
    // Drops the hero inside the station's volume, beside its training spot, and waits for the walk in
    // and the turn to end.
    void EnterAndTrain(TrainingZoneTrigger* zone) {
        // A fatal assertion in a helper returns from the helper only; the calling test records the
        // failure and carries on.
        ASSERT_NE(zone, nullptr);
        // The offset puts the hero away from the spot itself, so the walk in really takes place.
        hero->Teleport(zone->enterPos->position() + Vector3(45, 0, 0));
        // Polls IsBeating rather than isTraining, since isTraining is already true before the hero
        // has arrived and turned. Stopping at the first beating frame also gives callers a known
        // starting point for measuring beats.
        for (int frame = 0; frame < 600 && !training->IsBeating(); ++frame)
            game.StepFrames(1);
        ASSERT_TRUE(training->IsBeating()) << "the hero never started training";
    }
    // GoBack only begins the walk out; isTraining drops once it is over. Running out of the 600
    // frames is not reported here, so a test that depends on the exit checks isTraining
    // afterwards.
    void Leave() {
        training->GoBack();
        for (int frame = 0; frame < 600 && training->isTraining; ++frame)
            game.StepFrames(1);
    }
    // Steps until the next beat has paid (money rises) or the budget runs out; returns the money gained.
    double NextPaidBeat() {
        // Exact comparison works because the balance stays bit for bit the same until something
        // pays. If 300 frames pass without a payment, the result is 0.
        const double before = GameManager::money();
        for (int frame = 0; frame < 300 && GameManager::money() == before; ++frame)
            game.StepFrames(1);
        return GameManager::money() - before;
    }
    // Collects the text of the pop-ups that exist right now. A test comparing with a one-element
    // list therefore also demands that no earlier pop-up is still showing.
    std::vector<std::string> Notifications() {
        std::vector<std::string> texts;
        for (NotiNoAds* popup : game.world().FindObjectsOfType<NotiNoAds>())
            if (popup->text) texts.push_back(popup->text->text);
        return texts;
    }
    // Names of the authored sounds heard since the last call.
    std::vector<std::string> Heard() { return game.SoundsHeard(); }
    double TotalExperience() const { return hero->playerLevel.expCurrent.Get(); }

    // Declared first and so destroyed last: hands is built on the input system of this harness's
    // world and must go before it. The raw pointers below refer to objects inside that world and
    // are not owned by the fixture.
    GameHarness game;
    PlayerManager* hero = nullptr;
    PlayerTraining* training = nullptr;
    std::unique_ptr<VirtualInput> hands;
    EventCounter* events = nullptr;
};

// Covers the plain entry: one teleport into the volume must lead to exactly one NpcLayerChange
// post and, at an Arms station, to no pet event.
TEST_F(Training, StandingStillInsideAStationWalksTheHeroToItsSpotAndStartsTraining) {
    TrainingZoneTrigger* zone = Station("Arms1");
    EnterAndTrain(zone);
    EXPECT_TRUE(training->isTraining);
    EXPECT_EQ(training->trainZone, zone);
    EXPECT_TRUE(training->reachedTargetPos);
    EXPECT_FALSE(hero->agent->enabled()) << "the agent hands back once the hero is at the spot";
    EXPECT_LE(Flat(hero->transform()->position() - zone->enterPos->position()),
              PlayerTraining::kArriveDistance);
    EXPECT_EQ(events->npcLayer, 1);
    EXPECT_EQ(events->shoulder, 0) << "only Magic stations move the pet";
}

TEST_F(Training, AHeroStillMovingInsideTheVolumeWaitsUntilItStops) {
    TrainingZoneTrigger* zone = Station("Arms2");
    ASSERT_NE(zone, nullptr);
    // Set before the teleport so that the hero already counts as moving in the first frame spent
    // inside the volume.
    hero->playerLocomotionManager->moveAmount = 1.0f;  // as if the stick were held
    hero->isPerformingAction = false;
    hero->Teleport(zone->enterPos->position() + Vector3(45, 0, 0));
    // Keep the hero "moving" for a while: nothing starts.
    for (int frame = 0; frame < 30; ++frame) {
        // Written again before each frame, so the test does not depend on the value surviving the
        // frame before.
        hero->playerLocomotionManager->moveAmount = 1.0f;
        game.StepFrames(1);
    }
    EXPECT_FALSE(training->isTraining);
    hero->playerLocomotionManager->moveAmount = 0.0f;
    // Long enough for training to start, which is all that is checked; arrival at the spot is not
    // awaited.
    game.Step(0.3f);
    EXPECT_TRUE(training->isTraining) << "standing still starts it";
}

TEST_F(Training, AVipStationWithoutTimeIsNotEnteredAndAFailedAttemptNeedsANewEntry) {
    TrainingZoneTrigger* zone = Station("VipArms");
    ASSERT_NE(zone, nullptr);
    EXPECT_FALSE(zone->canEnterTrain);
    const Vector3 inside = zone->enterPos->position() + Vector3(45, 0, 0);
    // This entry uses up the single attempt while the station has no time left. Granting time
    // afterwards, with the hero still inside, must not start training.
    hero->Teleport(inside);
    game.Step(0.5f);
    EXPECT_FALSE(training->isTraining);

    // Refills the remaining time to GameManager's timeInVipRoom; the station can then be entered,
    // but only by a fresh entry.
    zone->SetNewTimeInVipZone();
    EXPECT_FLOAT_EQ(zone->timeInVipZoneRemaining(), static_cast<float>(GameManager::i->timeInVipRoom));
    game.Step(0.5f);
    EXPECT_FALSE(training->isTraining) << "one attempt per entry";

    // Moves the hero well past the exit point and steps the game before the return. Without frames
    // between the two teleports the world would have no chance to notice that the hero had left.
    hero->Teleport(zone->outPos->position() + Vector3(0, 0, 300));
    game.Step(0.3f);
    hero->Teleport(inside);
    game.Step(0.5f);
    EXPECT_TRUE(training->isTraining);
    EXPECT_EQ(training->trainZone, zone);
}

TEST_F(Training, VipTimeRunsDownOnlyWhileTheHeroTrainsThereAndThenClosesTheStation) {
    TrainingZoneTrigger* zone = Station("VipBody");
    TrainingZoneTrigger* other = Station("VipMagic");
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(other, nullptr);
    zone->SetNewTimeInVipZone();
    other->SetNewTimeInVipZone();
    // Has to follow SetNewTimeInVipZone, which would overwrite it with the full time. Two seconds
    // keeps the run short: the three seconds stepped after training starts are enough to use them
    // up.
    zone->timeInVipZoneRemaining(2.0f);
    game.Step(0.5f);
    EXPECT_FLOAT_EQ(zone->timeInVipZoneRemaining(), 2.0f) << "nobody trains there";
    EnterAndTrain(zone);
    game.Step(3.0f);
    EXPECT_LE(zone->timeInVipZoneRemaining(), 0.0f);
    EXPECT_FALSE(zone->canEnterTrain);
    // The second VIP station still holds its full time, which shows that the countdown belongs to
    // the station in use and is not shared.
    EXPECT_FLOAT_EQ(other->timeInVipZoneRemaining(), static_cast<float>(GameManager::i->timeInVipRoom));
    EXPECT_TRUE(other->canEnterTrain);
}

TEST_F(Training, EachKindsBeatPaysItsLessonAndCountsItsMission) {
    struct Case {
        const char* station;
        int mission;
        // True where the pet changes shoulder. That happens once on entry and once on exit, hence
        // the expected difference of 2 for Magic and 0 for the other kinds.
        bool pet;
    };
    const auto& lessons = DataController::i->dataLevel;
    for (const Case& c : {Case{"Arms1", 1, false}, Case{"Body1", 2, false}, Case{"Magic1", 0, true}}) {
        SCOPED_TRACE(c.station);
        TrainingZoneTrigger* zone = Station(c.station);
        // Mission and pet counts are sampled before entry, because entering already posts the
        // shoulder event and the counts carry over from one loop round to the next.
        const int missionBefore = DailyTaskController::Progress(c.mission);
        const int shoulderBefore = events->shoulder;
        EnterAndTrain(zone);
        const double expBefore = TotalExperience();
        // Throws away the sounds heard so far, so that the list read after the beat holds only
        // sounds made during it.
        Heard();
        const double gained = NextPaidBeat();
        const std::vector<std::string> heard = Heard();
        auto hears = [&heard](const char* name) {
            return std::find(heard.begin(), heard.end(), name) != heard.end();
        };
        if (zone->type == TypeTrainZone::Arms) {
            EXPECT_TRUE(hears("Punch"));
        }
        if (zone->type == TypeTrainZone::Magic) {
            EXPECT_TRUE(hears("MagicTrainShoot") && hears("MagicTrainExplode")) << "thrown, then struck";
        }
        // Row 0 applies because no lesson has been bought in this game. With the starting weight
        // and no booster, a beat pays exactly that row's income and experience.
        const LessonData& row = zone->type == TypeTrainZone::Arms    ? lessons.Arms[0]
                                : zone->type == TypeTrainZone::Magic ? lessons.Magic[0]
                                                                     : lessons.Body[0];
        EXPECT_NEAR(gained, row.income, 1e-9);
        EXPECT_NEAR(TotalExperience() - expBefore, row.exp, 1e-9);
        // At least one more, not exactly one: the mission count was taken before the hero walked
        // in, whereas the money was measured over a single beat.
        EXPECT_GE(DailyTaskController::Progress(c.mission), missionBefore + 1);
        if (zone->type == TypeTrainZone::Body) {
            // Lifting is a change of parent: the weight hangs under the hero's holder during
            // training and returns to the station's own holder after the walk out.
            EXPECT_EQ(zone->weightParent->transform()->parent(), training->weightHolder) << "lifted";
        }
        Leave();
        EXPECT_FALSE(training->isTraining);
        if (zone->type == TypeTrainZone::Body) {
            EXPECT_EQ(zone->weightParent->transform()->parent(), zone->weightHolder) << "put back";
        }
        EXPECT_EQ(events->shoulder - shoulderBefore, c.pet ? 2 : 0) << "in and out";
    }
}

TEST_F(Training, ABeatPaysIncomeTimesWeightTimesBoosterAndAVipStationDoubles) {
    TrainingZoneTrigger* zone = Station("Arms1");
    EnterAndTrain(zone);
    // Round numbers replace the lesson's own, and Train is then called directly. No frame runs
    // between sampling and checking, so no animated beat can add to the result.
    training->moneyTrain = 10;
    training->expTrain = 1;
    TrainingWeights::Unlock(TypeTrainZone::Arms, 1);
    zone->ChangeWeight(1);  // bonus 1.5
    PlayerTraining::isX2Income = true;
    double before = GameManager::money();
    double exp = TotalExperience();
    training->Train("RightHand");
    // 10 money x 1.5 weight bonus x 2 booster = 30, while experience stays at the plain 1.
    EXPECT_NEAR(GameManager::money() - before, 30.0, 1e-9);
    EXPECT_NEAR(TotalExperience() - exp, 1.0, 1e-9) << "weights and the booster leave experience alone";

    // Switches the flag on the same station, so the VIP doubling is the only thing that differs:
    // 30 becomes 60 and experience goes from 1 to 2.
    zone->isVip = true;
    before = GameManager::money();
    exp = TotalExperience();
    training->Train("LeftHand");
    EXPECT_NEAR(GameManager::money() - before, 60.0, 1e-9);
    EXPECT_NEAR(TotalExperience() - exp, 2.0, 1e-9);
    zone->isVip = false;
}

TEST_F(Training, TapsHoldTheFastSpeedForASecondEach) {
    EnterAndTrain(Station("Arms1"));
    EXPECT_EQ(training->currentSpeed, training->minSpeed);
    training->SpeedUpTraining();
    // A tap shows in currentSpeed only after a frame has run.
    game.StepFrames(1);
    EXPECT_EQ(training->currentSpeed, training->maxSpeed);
    // Taps 0.5 s apart hold it at the top.
    for (int tap = 0; tap < 4; ++tap) {
        game.Step(0.5f);
        EXPECT_EQ(training->currentSpeed, training->maxSpeed);
        training->SpeedUpTraining();
    }
    // 1.2 s after the last tap it is back at 1.
    game.Step(1.2f);
    // The fifth and last tap was 1.2 s ago, longer than the one second a tap lasts, so the speed
    // has dropped back.
    EXPECT_EQ(training->currentSpeed, training->minSpeed);
}

TEST_F(Training, TappingPaysFiveBeatsForOne) {
    EnterAndTrain(Station("Arms1"));
    // Dividing the money gained by one beat's income turns it into a number of beats.
    const double perBeat = DataController::i->dataLevel.Arms[0].income;
    double before = GameManager::money();
    game.Step(4.0f);
    const double slow = (GameManager::money() - before) / perBeat;
    before = GameManager::money();
    // Eight taps 0.5 s apart cover the same 4 seconds as the slow run, with no gap in the fast
    // speed.
    for (int k = 0; k < 8; ++k) {
        training->SpeedUpTraining();
        game.Step(0.5f);
    }
    const double fast = (GameManager::money() - before) / perBeat;
    EXPECT_NEAR(slow, 4.0 / CharacterAnimations::kTrainingBeatSeconds, 1.0);
    // 4 s at five times the speed is worth 20 s of beats. The tolerance of one beat allows for a
    // beat cut by either end of the window.
    EXPECT_NEAR(fast, 20.0 / CharacterAnimations::kTrainingBeatSeconds, 1.0);

    PlayerTraining::isAutoTap = true;
    game.StepFrames(1);
    EXPECT_EQ(training->currentSpeed, training->maxSpeed) << "the auto-tap booster taps for the player";
}

TEST_F(Training, LeavingWalksOutEndsTrainingAndTheInputHoldsNothing) {
    TrainingZoneTrigger* zone = Station("Arms1");
    EnterAndTrain(zone);
    // The stick is pushed and let go while training: nothing of it is kept.
    hands->PressKey("w");
    game.StepFrames(10);
    hands->ReleaseKey("w");
    game.StepFrames(2);
    // Sampled after the key presses and before leaving, so the exit has to account for exactly one
    // further post.
    const int posts = events->npcLayer;
    Leave();
    EXPECT_FALSE(training->isTraining);
    EXPECT_EQ(training->trainZone, nullptr);
    EXPECT_EQ(events->npcLayer, posts + 1);
    EXPECT_FALSE(hero->agent->enabled());
    EXPECT_FALSE(hero->isPerformingAction);
    EXPECT_LE(Flat(hero->transform()->position() - zone->outPos->position()),
              PlayerTraining::kArriveDistance);

    const double money = GameManager::money();
    const Vector3 standing = hero->transform()->position();
    // Other tests see training start within 0.3 s of standing still in a volume, so 1.5 s is ample
    // for an unwanted restart to show.
    game.Step(1.5f);
    EXPECT_EQ(PlayerInputSystem::i()->moveAmount, 0.0f);
    // The walk ends on the navigation surface, a little above the floor; the hero then settles on it.
    EXPECT_LT(Flat(hero->transform()->position() - standing), 1.0f) << "the hero stays put";
    EXPECT_EQ(GameManager::money(), money) << "no beat after leaving";
    EXPECT_FALSE(training->isTraining) << "standing at the exit point does not start again";

    hands->PressKey("w");
    game.Step(0.5f);
    hands->ReleaseKey("w");
    EXPECT_GT(Flat(hero->transform()->position() - standing), 20.0f) << "the stick moves it again";
}

TEST_F(Training, EnteringAndLeavingKeepsTheMusicVolume) {
    game.StepFrames(1);
    // Returns -1 when there is no music source. The assertion below rejects that and also 0, for
    // which the scaled and restored volumes would match without proving anything.
    auto volume = [] {
        AudioSource* music = AudioPlayer::MusicSource.get();
        return music ? music->volume : -1.0f;
    };
    const float before = volume();
    EnterAndTrain(Station("Arms1"));
    ASSERT_GT(before, 0.0f) << "the hub music plays";
    EXPECT_NEAR(volume(), before * PlayerTraining::kMusicWhileTraining, 1e-5);
    Leave();
    EXPECT_FLOAT_EQ(volume(), before);
}

TEST_F(Training, AMagicProjectileThatStrikesNothingPaysNothing) {
    EnterAndTrain(Station("Magic1"));
    // Leaving comes before the money is sampled further down; a regular beat in between would
    // otherwise look like a payment from the orb.
    training->GoBack();  // no further beats; the walk out takes a moment
    GameObject* orb = game.world().Instantiate(training->kiProjectile, {0, 3000, 0}, Quaternion::identity());
    auto* script = orb->GetComponent<PrismProjectileScript>();
    ASSERT_NE(script, nullptr);
    script->GetInfo(50, 5);
    // A Ref turns false once its object is destroyed, which the raw orb pointer cannot tell.
    Ref<GameObject> alive(orb);
    const double money = GameManager::money();
    // Upwards, into the empty sky.
    orb->GetComponent<Rigidbody>()->AddForce(Vector3(0, 1000, 0), ForceMode::Impulse);
    game.Step(5.5f);
    EXPECT_FALSE(alive) << "removed after its lifetime";
    EXPECT_EQ(GameManager::money(), money);
}

TEST_F(Training, ALessonIsBoughtWithMoneyUpToTheLastArmsRow) {
    TrainingZoneTrigger* zone = Station("Magic1");
    ASSERT_NE(zone, nullptr);
    // The zone is assigned by hand instead of walking in, so no beat runs and the balance changes
    // only through the purchases. GetDataLesson then loads the lesson for this zone's kind.
    training->trainZone = zone;
    training->GetDataLesson();
    const double price = DataController::i->GetPriceLesoon(TypeTrainZone::Magic, 0);

    training->UpgradeLesson(TypeTrainZone::Magic);
    // The pop-up says there is not enough money. The refused purchase must leave the saved level
    // at 0.
    EXPECT_EQ(Notifications(), std::vector<std::string>{"没有足够金钱"});
    EXPECT_EQ(game.SavedInt(SavedKeys::PlayerLevelMagic), 0);

    // With the price covered and 100 to spare, exactly 100 must remain, so the purchase is charged
    // once and in full.
    GameManager::UpdateMoney(price + 100);
    training->UpgradeLesson(TypeTrainZone::Magic);
    EXPECT_EQ(game.SavedInt(SavedKeys::PlayerLevelMagic), 1);
    EXPECT_NEAR(GameManager::money(), 100.0, 1e-9);
    EXPECT_EQ(training->levelLesson, 1) << "the lesson data follows";
    EXPECT_NEAR(training->moneyTrain, DataController::i->dataLevel.Magic[1].income, 1e-12);
    EXPECT_EQ(hero->playerStats->attribute.levelMagic, 1) << "the stats are recomputed";

    // The Arms table's length bounds every kind.
    const int top = static_cast<int>(DataController::i->dataLevel.Arms.size()) - 1;
    // Plenty of money, so that the level limit is the only possible reason for a refusal.
    GameManager::UpdateMoney(1e12);
    for (const char* name : {"Arms1", "Magic1", "Body1"}) {
        SCOPED_TRACE(name);
        game.Step(3.0f);  // earlier pop-ups gone
        training->trainZone = Station(name);
        // All three levels are set to the top on each round, which saves matching a key to the
        // station. This has to come before GetDataLesson, which picks up the saved level.
        for (std::string_view key :
             {SavedKeys::PlayerLevelArms, SavedKeys::PlayerLevelMagic, SavedKeys::PlayerLevelBody})
            PlayerPrefs::SetInt(key, top);
        training->GetDataLesson();
        const double money = GameManager::money();
        training->UpgradeLesson(training->trainZone->type);
        // The pop-up says the level is at its maximum; the balance must not move.
        EXPECT_EQ(Notifications(), std::vector<std::string>{"等级最大"});
        EXPECT_EQ(GameManager::money(), money);
    }
    training->trainZone = nullptr;
}

}  // namespace

namespace {

// A save edited or damaged outside the game: each bad training value is logged and replaced by the
// nearest sound one when the game starts; the rest of the save is kept.
TEST(TrainingSave, BadSavedTrainingValuesAreLoggedAndClampedAndTheRestIsKept) {
    struct IntCase {
        std::string key;
        int stored, expected;
    };
    struct FloatCase {
        std::string key;
        float stored, expected;
    };
    // The expected values rest on the unlock flags written below: Arms owns weights 1 and 2, Body
    // owns 1 and Magic owns none beyond 0. So Arms 99 falls to 2, Body 4 falls to 1 and Magic -3
    // rises to 0.
    const IntCase ints[] = {
        {SavedKeys::CurrentLevelWeight(TypeTrainZone::Arms), 99, 2},  // past the table: the top owned
        {SavedKeys::CurrentLevelWeight(TypeTrainZone::Magic), -3, 0},
        {SavedKeys::CurrentLevelWeight(TypeTrainZone::Body), 4, 1},  // not owned: the owned one below
        {SavedKeys::IsUsingWeight(TypeTrainZone::Arms), 5, 2},       // equipped, not owned
        {SavedKeys::IsUsingWeight(TypeTrainZone::Body), 1, 1},       // sound: kept
    };
    // Each entry is bad in its own way: negative, not a number, and far above the limit of 300.
    // NaN needs its own case because ordinary comparisons with it are false, so a plain range
    // check can let it through.
    const FloatCase floats[] = {
        {SavedKeys::TimeInVipZoneRemaining(TypeTrainZone::Arms), -5.0f, 0.0f},
        {SavedKeys::TimeInVipZoneRemaining(TypeTrainZone::Magic), std::nanf(""), 0.0f},
        {SavedKeys::TimeInVipZoneRemaining(TypeTrainZone::Body), 1e9f, 300.0f},
    };
    GameHarness game;
    game.Step(1.0f);
    PreferenceStore& prefs = game.game().prefs();
    // Ownership is written along with the bad levels, since the repair falls back to the highest
    // owned weight that is not above the stored one.
    prefs.SetInt(SavedKeys::IsUnlockedWeight(TypeTrainZone::Arms, 1), 1);
    prefs.SetInt(SavedKeys::IsUnlockedWeight(TypeTrainZone::Arms, 2), 1);
    prefs.SetInt(SavedKeys::IsUnlockedWeight(TypeTrainZone::Body, 1), 1);
    prefs.SetInt(SavedKeys::PlayerLevelArms, 7);
    prefs.SetString(SavedKeys::Money, "12345");
    for (const IntCase& c : ints)
        prefs.SetInt(c.key, c.stored);
    for (const FloatCase& c : floats)
        prefs.SetFloat(c.key, c.stored);
    // The values are written while the first run is up; the restart makes the game start again
    // from the same store, and that start does the checking and mending.
    game.Restart();
    game.Step(6.0f);

    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.key);
        // The fallback of -100 matches none of the expected values, so a key that is missing fails
        // the check instead of passing as mended.
        EXPECT_EQ(game.SavedInt(c.key, -100), c.expected);
        // Looks for the key followed by the stored number, such as 99, in the error log. It works
        // both ways: a mended value must be logged, and the sound one, stored as 1 and expected as
        // 1, must not be.
        EXPECT_EQ(game.log().Contains(c.key + "\" is " + std::to_string(c.stored), LogLevel::Error),
                  c.stored != c.expected);
    }
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(c.key);
        // Exact equality is right here, because a bad time is replaced by the bound itself, 0 or
        // 300, and not by a computed value.
        EXPECT_EQ(game.SavedFloat(c.key, -100.0f), c.expected);
        EXPECT_TRUE(game.log().Contains(c.key, LogLevel::Error));
    }
    // These three were valid when written, so the repair has to leave them exactly as they were.
    EXPECT_EQ(game.SavedInt(SavedKeys::PlayerLevelArms), 7);
    EXPECT_EQ(game.SavedInt(SavedKeys::IsUnlockedWeight(TypeTrainZone::Arms, 2)), 1);
    EXPECT_EQ(game.SavedString(SavedKeys::Money), "12345");
    // The stations show the mended weight.
    GameObject* arms = game.world().Find("Hub/Stations/Arms1");
    ASSERT_NE(arms, nullptr);
    EXPECT_EQ(arms->GetComponent<TrainingZoneTrigger>()->currentLevelWeight(), 2);
}

}  // namespace
