/*
 * Checks the hub's panel markers from outside: a test hero is moved onto a marker, some game time
 * runs, and then the panel's active flag, the notification texts and the sounds are read. SetUp
 * fills the panel slots first, activates the markers next and parks the hero last, so a test
 * begins with nobody on a marker. The tutorial and boss progress live in PlayerPrefs, and a test
 * writes them before it steps on a marker whose answer depends on them. Sounds are drained by
 * reading, so a test calls Heard once to discard earlier ones and again to get its own.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/CharacterManager.h"
#include "core/SavedKeys.h"
#include "core/data/DataController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Button.h"
#include "presentation/audio/AudioPlayer.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "tests/game/hub/HubFixture.h"

namespace {

class HubMarkerTest : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        World& world = game.world();
        // Stand-in panels for the modes that have not registered theirs yet.
        for (GameObject** slot :
             {&ui->uIEnterIO, &ui->uIEnterBattleRoyale, &ui->uIEnterSlap, &ui->uIEnterBoss, &ui->uiShop}) {
            if (*slot) continue;
            *slot = world.CreateGameObject("TestPanel", ui->MainUI->transform());
            (*slot)->SetActive(false);
        }
        // Runs after the slots are filled, so that the markers are activated against a ui that has
        // a panel in each of the five slots above.
        HubBuilder::ActivateMarkers(world.Find("Hub"), *ui);
        hero = world.CreateGameObject("TestHero");
        hero->SetTag("Player");
        auto* body = hero->AddComponent<CharacterController>();
        body->radius = 30.0f;
        // Half of this height is the 90 used in Park and On: the hero's position is the middle of
        // its body, so a marker at y 0 is stood on from y 90.
        body->height = 180.0f;
        character = hero->AddComponent<CharacterManager>();
        Park();
        game.StepFrames(2);
    }

    void Park() { hero->transform()->SetPosition({0, 90, -600}); }
    TriggerOpenUI* Marker(const std::string& name) {
        // A name that is not found gives null here, which lets a test stop at its ASSERT_NE with a
        // clear message.
        GameObject* go = game.world().Find("Hub/Markers/" + name);
        return go ? go->GetComponent<TriggerOpenUI>() : nullptr;
    }
    Vector3 On(TriggerOpenUI* marker) { return marker->transform()->position() + Vector3(0, 90, 0); }
    // Walks in, stands still for a while.
    void StandOn(TriggerOpenUI* marker) {
        hero->transform()->SetPosition(On(marker));
        game.Step(0.5f);
    }
    void Leave() {
        Park();
        // The 0.2 s give the marker time to notice the exit. Without them a following StandOn
        // might not count as a new entry.
        game.Step(0.2f);
    }
    // Without a step name only the running flag is written and the saved step index stays as it
    // was. With a name, the index of the step so called is saved, since the preference holds a
    // position in actionsTutorial and not a name. An unknown name changes nothing, so a misspelt
    // step would silently leave the previous one in force.
    void Tutorial(bool running, const char* step = nullptr) {
        PlayerPrefs::SetInt(SavedKeys::IsTutorial, running ? 1 : 0);
        if (!step) return;
        auto& steps = TutorialController::i->actionsTutorial;
        for (size_t k = 0; k < steps.size(); ++k)
            if (steps[k].nameState == step)
                PlayerPrefs::SetInt(SavedKeys::CurrentStateTutorial, static_cast<int>(k));
    }

    // Names of the authored sounds heard since the last call.
    std::vector<std::string> Heard() { return game.SoundsHeard(); }

    GameObject* hero = nullptr;
    CharacterManager* character = nullptr;
};

TEST_F(HubMarkerTest, WalkingThroughOpensNothingStandingStillOpensOnce) {
    Tutorial(false);
    TriggerOpenUI* io = Marker("IO");
    ASSERT_NE(io, nullptr);
    Vector3 centre = On(io);
    Steer({1, 0});
    // Crosses the circle from 300 left to 300 right of its centre, 6 units a frame, which makes
    // 101 positions. The stick is held over all that time, and the panel is checked on each frame,
    // not just at the end.
    for (float x = -300; x <= 300; x += 6) {
        hero->transform()->SetPosition(centre + Vector3(x, 0, 0));
        game.StepFrames(1);
        ASSERT_FALSE(ui->uIEnterIO->activeSelf()) << "opened while walking at x " << x;
    }
    Steer({0, 0});
    // The walk ended at x 300, which may still touch the marker, so the hero is parked to make the
    // next StandOn a fresh entry.
    Leave();
    StandOn(io);
    EXPECT_TRUE(ui->uIEnterIO->activeSelf());
    EXPECT_TRUE(NotificationTexts().empty());

    ui->uIEnterIO->SetActive(false);  // the panel closed by its own button
    // The hero has not moved since the panel opened, so a marker that tested only for standing
    // still would open it again during this half second.
    game.Step(0.5f);
    EXPECT_FALSE(ui->uIEnterIO->activeSelf()) << "once per entry";

    // Puts both objects into the state opposite to the one expected after leaving, so that the
    // checks below can pass only if the exit changed them.
    ui->btnZoom->gameObject()->SetActive(false);
    ui->uIEnterIO->SetActive(true);
    Leave();
    EXPECT_FALSE(ui->uIEnterIO->activeSelf()) << "leaving hides the panel";
    EXPECT_TRUE(ui->btnZoom->gameObject()->activeSelf()) << "and shows the zoom button";
    StandOn(io);
    EXPECT_TRUE(ui->uIEnterIO->activeSelf()) << "entering again opens it again";
}

TEST_F(HubMarkerTest, WaitsForTheStickToRestAndTheActionToEnd) {
    Tutorial(false);
    // A slight push, about 0.22 long, is enough to count as walking.
    Steer({0.2f, 0.1f});
    StandOn(Marker("Shop"));
    EXPECT_FALSE(ui->uiShop->activeSelf()) << "a pushed stick is walking";
    Steer({0, 0});
    // Set with no step after the stick is released, so there is no frame in which the hero is both
    // at rest and free. The hero stays on the marker to the end, and the panel must open without a
    // new entry.
    character->isPerformingAction = true;
    game.Step(0.2f);
    EXPECT_FALSE(ui->uiShop->activeSelf()) << "busy with an action";
    character->isPerformingAction = false;
    game.Step(0.1f);
    EXPECT_TRUE(ui->uiShop->activeSelf());
}

TEST_F(HubMarkerTest, CircleLightsUpWhileTheHeroIsOn) {
    Tutorial(false);
    Steer({0, 1});  // kept walking on the spot: the circle lights up but nothing opens
    TriggerOpenUI* slap = Marker("Slap");
    SpriteRenderer* circle = slap->circle;
    // Colour and scale are read before the hero steps on, because the exit has to restore these
    // very values: the circle grows by a tenth and must shrink back.
    Color start = circle->color;
    Vector3 scale = circle->transform()->localScale();
    StandOn(slap);
    EXPECT_EQ(circle->color, Color(0, 1, 0, 0.7f));
    EXPECT_NEAR(circle->transform()->localScale().x, scale.x * 1.1f, 1e-4f);
    Leave();
    EXPECT_EQ(circle->color, start);
    EXPECT_NEAR(circle->transform()->localScale().x, scale.x, 1e-4f);
}

TEST_F(HubMarkerTest, TutorialLetsOnlyTheCurrentStepsMarkerThrough) {
    struct Case {
        const char* step;
        const char* marker;
        bool opens;
    };
    const Case cases[] = {
        {"EnterIO", "IO", true},
        {"EnterIO", "BattleRoyale", false},
        {"EnterBattleRoyale", "BattleRoyale", true},
        {"EnterBattleRoyale", "IO", false},
        {"EnterTrainATK", "Shop", false},
        {"EnterIO", "Shop", false},
        {"EnterIO", "Boss0", false},
        {"EnterBoss2", "Slap", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.step) + " at " + c.marker);
        // Saves the step anew for each row, because the rows share one game and would otherwise
        // inherit the step of the row before.
        Tutorial(true, c.step);
        TriggerOpenUI* marker = Marker(c.marker);
        ASSERT_NE(marker, nullptr);
        Heard();
        StandOn(marker);
        EXPECT_EQ(marker->ui->activeSelf(), c.opens);
        // The order counts as well: the greeting is heard before the panel's pop, and a refused
        // entry makes no sound at all.
        const std::vector<std::string> sounds =
            c.opens ? std::vector<std::string>{"Hey", "OpenPop"} : std::vector<std::string>{};
        EXPECT_EQ(Heard(), sounds);
        auto texts = NotificationTexts();
        if (c.opens)
            EXPECT_TRUE(texts.empty());
        else
            EXPECT_EQ(texts, std::vector<std::string>{"先完成教程"});
        Leave();
        game.Step(3.0f);  // let the pop-up go
    }
}

TEST_F(HubMarkerTest, BossMarkersFollowBossProgress) {
    const auto& bosses = DataController::Tables().levelBosses;
    // Guards the reads of bosses[1] and the use of the third boss marker below.
    ASSERT_GE(bosses.size(), 3u);
    Tutorial(false);
    // Progress 1 leaves bosses 0 and 1 open and boss 2 locked, since boss 1 has still to be
    // beaten.
    PlayerPrefs::SetInt(SavedKeys::AvailbleBoss, 1);
    game.StepFrames(1);
    EXPECT_EQ(Marker("Boss1")->nameBoss->text, bosses[1].nameBoss);
    EXPECT_TRUE(Marker("Boss1")->levelBoss->text.empty());
    auto lock = [&](const char* name) {
        // The lock is the first child of the marker's circle, and it is active while the boss is
        // locked.
        return Marker(name)->circle->transform()->GetChild(0)->gameObject()->activeSelf();
    };
    EXPECT_FALSE(lock("Boss0"));
    EXPECT_FALSE(lock("Boss1"));
    EXPECT_TRUE(lock("Boss2"));

    Heard();
    StandOn(Marker("Boss2"));
    EXPECT_FALSE(ui->uIEnterBoss->activeSelf());
    EXPECT_TRUE(Heard().empty()) << "a boss marker never says hey";
    // The refusal names the boss before the one stood on: at Boss2 it asks for bosses[1].
    EXPECT_EQ(NotificationTexts(), std::vector<std::string>{"你需要先打败" + bosses[1].nameBoss + "！"});
    Leave();
    // Waits until the refusal has gone, because the Boss1 visit below expects no notification
    // text.
    game.Step(3.0f);

    Heard();
    StandOn(Marker("Boss1"));
    EXPECT_TRUE(ui->uIEnterBoss->activeSelf());
    EXPECT_EQ(Heard(), std::vector<std::string>{"OpenPop"});
    EXPECT_TRUE(NotificationTexts().empty());
    Leave();

    // Boss progress is still 1 here, so the lock on Boss0 can come only from the running tutorial.
    Tutorial(true, "EnterIO");
    game.StepFrames(1);
    EXPECT_TRUE(lock("Boss0")) << "locked while the tutorial runs";
}

}  // namespace

namespace {

TEST_F(HubMarkerTest, DamagedTutorialIndexIsNamedAndOpensNothing) {
    Tutorial(true);
    // Written directly, since Tutorial can save only indexes that exist. The marker must refuse
    // the hero as it does on a wrong step, and the log must name the key and the bad value.
    PlayerPrefs::SetInt(SavedKeys::CurrentStateTutorial, -3);
    StandOn(Marker("IO"));
    EXPECT_FALSE(ui->uIEnterIO->activeSelf());
    EXPECT_EQ(NotificationTexts(), std::vector<std::string>{"先完成教程"});
    EXPECT_TRUE(game.log().Contains("[tutorial] saved \"currentStateTutorial\" is -3", LogLevel::Error));
}

TEST_F(HubMarkerTest, UnknownPanelKindIsLoggedAndOpensNothing) {
    Tutorial(false);
    TriggerOpenUI* io = Marker("IO");
    io->gameObject()->SetActive(false);
    GameObject* odd = game.world().CreateGameObject("OddMarker");
    odd->transform()->SetPosition({-600, 0, -300});
    auto* sphere = odd->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 120.0f;
    auto* marker = odd->AddComponent<TriggerOpenUI>();
    // The kind is set before the first frame runs, and the error is expected after that one frame,
    // before anybody stands on the marker.
    marker->typeUI = static_cast<TypeUI>(7);
    game.StepFrames(1);
    EXPECT_TRUE(game.log().Contains("panel kind 7 is not implemented", LogLevel::Error));
    StandOn(marker);
    EXPECT_TRUE(NotificationTexts().empty());
}

}  // namespace
