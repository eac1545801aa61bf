/*
 * Checks the hub as the player sees and uses it: pop-ups, reward icons, banners, the stats bar,
 * screen transitions, the overview camera, walls that turn see-through, and the built world
 * itself. Most tests call the interface controller or press its buttons, step the game by a chosen
 * time, and read positions, opacity, texts or active flags. Where an animation is tested, the
 * steps add up to moments just before and just after each stage. The tests built on the hub
 * fixture get a fresh running hub; the last one starts a game for each memory size, because that
 * setting has to be in place before the scene is built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "combat/PlayerManager.h"
#include "combat/PlayerStats.h"
#include "combat/input/JoystickHandle.h"
#include "combat/skins/PlayerSkinManager.h"
#include "combat/skins/SkinController.h"
#include "content/effects/NewHandBanner.h"
#include "core/UIController.h"
#include "core/Util.h"
#include "core/data/DataController.h"
#include "core/ui/Transition.h"
#include "core/ui/TriggerOpenUI.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Layers.h"
#include "platform/services/DeviceInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "presentation/camera/OcclusionFader.h"
#include "presentation/effects/EffectManager.h"
#include "presentation/effects/FlyingStuff.h"
#include "progression/PlayerTraining.h"
#include "tests/game/hub/HubFixture.h"

namespace {

class HubInterfaceTest : public HubFixture {};

// The steps add up to 1.0, 2.05, 2.55 and 3.05 s: halfway up, at the top and still opaque, partly
// faded, and gone.
TEST_F(HubInterfaceTest, NotificationRisesThenFadesAndGoes) {
    ui->Notification("没有足够金钱");
    auto popups = Notifications();
    ASSERT_EQ(popups.size(), 1u);
    NotiNoAds* popup = popups[0];
    EXPECT_EQ(popup->text->text, "没有足够金钱");
    EXPECT_EQ(popup->transform()->parent(), ui->MainUI->transform());
    auto* rt = popup->GetComponent<RectTransform>();
    // Taken before any time passes, so the 150-unit rise is measured from where the pop-up
    // appeared.
    float startY = rt->anchoredPosition().y;

    game.Step(1.0f);
    EXPECT_GT(rt->anchoredPosition().y, startY);
    EXPECT_LT(rt->anchoredPosition().y, startY + 150.0f);
    game.Step(1.05f);
    EXPECT_NEAR(rt->anchoredPosition().y, startY + 150.0f, 0.01f);
    EXPECT_FLOAT_EQ(popup->group->alpha, 1.0f) << "fully visible through the rise and the 0.5 s pause";
    game.Step(0.5f);
    EXPECT_GT(popup->group->alpha, 0.0f);
    EXPECT_LT(popup->group->alpha, 1.0f) << "fading";
    game.Step(0.5f);
    EXPECT_TRUE(Notifications().empty()) << "removed once faded";
}

// The pop-up sits in the middle of the screen and rises from there, whole, at any window size.
TEST_F(HubInterfaceTest, NotificationRisesFromTheMiddleOfTheScreen) {
    auto* mainUI = ui->MainUI;
    // Corners 0 and 2 are diagonally opposite, the lower left and the upper right, so they serve
    // as the rectangle's minimum and maximum.
    auto rectOf = [](RectTransform* rt) {
        Vector3 c[4];
        rt->GetWorldCorners(c);
        return std::pair<Vector3, Vector3>{c[0], c[2]};
    };
    ui->Notification("先完成任务");
    auto popups = Notifications();
    ASSERT_EQ(popups.size(), 1u);
    auto* rt = popups[0]->GetComponent<RectTransform>();
    auto [screenMin, screenMax] = rectOf(mainUI);
    Vector3 screenCentre = (screenMin + screenMax) * 0.5f;
    // The first pass looks at the pop-up as it appears, the second at the end of its rise, when it
    // is closest to the top edge.
    for (float seconds : {0.0f, 2.05f}) {
        game.Step(seconds);
        auto [lo, hi] = rectOf(rt);
        Vector3 centre = (lo + hi) * 0.5f;
        EXPECT_NEAR(centre.x, screenCentre.x, 1.0f) << "after " << seconds << " s";
        EXPECT_GE(centre.y, screenCentre.y - 1.0f) << "after " << seconds << " s";
        // The rise is 150 units; the other 10 are slack.
        EXPECT_LE(centre.y, screenCentre.y + 160.0f) << "after " << seconds << " s";
        EXPECT_TRUE(lo.x >= screenMin.x && hi.x <= screenMax.x && lo.y >= screenMin.y && hi.y <= screenMax.y)
            << "whole pop-up on screen after " << seconds << " s";
    }
}

// Each cheat grant flies five icons under the main interface node, as every other reward does.
TEST_F(HubInterfaceTest, CheatGrantsFlyTheirIconsUnderTheMainInterface) {
    GameManager* gm = GameManager::i;
    ASSERT_NE(gm, nullptr);
    // Grants are locked until CheckCheat has been called often enough; 21 calls suffice, and the
    // next line makes sure of it.
    for (int n = 0; n < 21; ++n)
        gm->CheckCheat();
    ASSERT_TRUE(gm->CheatActivated);
    // Holding the grants as member function pointers lets one loop put them all through the same
    // checks.
    struct Grant {
        const char* name;
        void (GameManager::*call)();
    };
    for (Grant g :
         {Grant{"money", &GameManager::CheatMoney}, Grant{"gems", &GameManager::CheatGemss},
          Grant{"shards", &GameManager::CheatShards}, Grant{"experience", &GameManager::CheatExp}}) {
        SCOPED_TRACE(g.name);
        (gm->*g.call)();
        // Icons are pooled, so the search may also return ones at rest; only those active in the
        // scene are in flight.
        std::vector<FlyingStuff*> flying;
        for (FlyingStuff* f : game.world().FindObjectsOfType<FlyingStuff>())
            if (f->gameObject()->activeInHierarchy()) flying.push_back(f);
        // An exact count, so icons still flying from the grant before would fail it. That is why
        // each round ends with a wait.
        ASSERT_EQ(flying.size(), 5u);
        for (FlyingStuff* f : flying)
            EXPECT_EQ(f->transform()->parent(), ui->MainUI->transform());
        game.Step(3.0f);  // the icons land and go back to the pool
    }
}

// A new pair of hands is celebrated by the scene's own banner, over the interface, and it leaves again.
TEST_F(HubInterfaceTest, NewHandBannerCelebratesTheNewHands) {
    GameObject* banner = EffectManager::i()->newArmUnlock.get();
    ASSERT_NE(banner, nullptr) << "the scene builds the banner";
    EXPECT_FALSE(banner->activeSelf());
    EXPECT_EQ(banner->transform()->parent(), ui->MainUI->transform());
    auto* hero = game.world().FindObjectOfType<PlayerSkinManager>();
    ASSERT_NE(hero, nullptr);
    const auto& rows = SkinController::i()->infoHands;
    ASSERT_GE(rows.size(), 2u);

    // Reports the level that the second row of hands asks for, as if the hero had just reached it.
    hero->CheckInfoHand(rows[1].levelHands);
    game.Step(1.9f);
    EXPECT_FALSE(banner->activeSelf()) << "waits for the two-second build-up";
    // 2.7 s after the call, so the build-up is over and the banner has had time to appear.
    game.Step(0.8f);
    ASSERT_TRUE(banner->activeSelf());
    EXPECT_EQ(game.TextAt("MainCanvas/MainUI/NewArmUnlock/Ribbon/Title"), NewHandBanner::kTitle);
    // Later siblings are drawn over earlier ones, so the last place puts the banner on top.
    EXPECT_EQ(banner->transform()->GetSiblingIndex(), ui->MainUI->transform()->childCount() - 1)
        << "drawn over every panel";
    game.Step(5.0f);
    EXPECT_FALSE(banner->activeSelf()) << "slid out and hidden";
}

// The top bar shows the hero's three stats and follows them as lessons raise them.
TEST_F(HubInterfaceTest, TopBarShowsTheStatsAndFollowsThem) {
    auto* hero = game.world().FindObjectOfType<PlayerManager>();
    ASSERT_TRUE(hero && hero->playerStats && hero->playerTraining);
    ASSERT_NE(ui->stats, nullptr);
    EXPECT_TRUE(game.IsVisible("MainCanvas/HUD/Stats"));
    // Reads the stats anew on each call, so the same check works before and after the lessons. The
    // expected texts go through the same number formatting as the bar.
    auto shown = [&] {
        const BaseStats& s = hero->playerStats->baseStats;
        EXPECT_EQ(game.TextAt("MainCanvas/HUD/Stats/Attack"), "攻击：" + Util::Convert(s.damageTotal));
        EXPECT_EQ(game.TextAt("MainCanvas/HUD/Stats/Magic"), "伤害：" + Util::Convert(s.magicDamageTotal));
        EXPECT_EQ(game.TextAt("MainCanvas/HUD/Stats/Hp"), "血量：" + Util::Convert(s.hpMax));
    };
    shown();
    const std::string before = game.TextAt("MainCanvas/HUD/Stats/Attack");
    // Enough money for all fifteen lessons, so that none is refused over its price.
    GameManager::UpdateMoney(1e12);
    for (TypeTrainZone kind : {TypeTrainZone::Arms, TypeTrainZone::Magic, TypeTrainZone::Body})
        for (int n = 0; n < 5; ++n)
            hero->playerTraining->UpgradeLesson(kind);
    // The bar gets one frame to take over the new values.
    game.StepFrames(1);
    shown();
    // Needed besides the comparison above, which would also pass if the lessons had changed
    // nothing.
    EXPECT_NE(game.TextAt("MainCanvas/HUD/Stats/Attack"), before) << "five lessons raise the attack";
}

TEST_F(HubInterfaceTest, SeveralNotificationsAtOnce) {
    ui->Notification("a");
    game.Step(0.5f);
    ui->Notification("b");
    ui->Notification("c");
    auto texts = NotificationTexts();
    // Sorted so that this check does not depend on the order in which the search finds the
    // pop-ups.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c"}));
    // "a" is now 3.2 s old and gone, while "b" and "c", sent half a second later, are 2.7 s old
    // and still fading. Another 0.5 s ends them too.
    game.Step(2.7f);
    EXPECT_EQ(NotificationTexts(), (std::vector<std::string>{"b", "c"})) << "each on its own clock";
    game.Step(0.5f);
    EXPECT_TRUE(Notifications().empty());
}

TEST_F(HubInterfaceTest, TransitionRunsOnUnscaledTimeWhilePaused) {
    Transition* transition = ui->transition;
    ASSERT_NE(transition, nullptr);
    EXPECT_FALSE(transition->gameObject()->activeSelf());
    // A modal pause, as an advert or the settings panel holds it.
    GameManager::isPausing = true;
    // Scaled time stands still from here on, so any movement of the transition must come from
    // unscaled time.
    game.world().time.timeScale = 0.0f;
    int closed = 0, opened = 0;
    // The callbacks count instead of setting a flag, so a second call would show up as 2.
    ui->TeleportToAnotherLocationTransition([&] { ++closed; }, [&] { ++opened; });
    EXPECT_TRUE(transition->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(transition->shape->sizeDelta().x, Transition::kOpenSize);

    // The checks fall at 0.45, 0.55, 1.45, 1.95 and 2.05 s, on either side of each change: the
    // opening shrinks for 0.5 s, stays shut for 1 s, and grows for 0.5 s.
    game.Step(0.45f);
    EXPECT_EQ(closed, 0);
    EXPECT_GT(transition->shape->sizeDelta().x, 0.0f);
    game.Step(0.1f);
    EXPECT_EQ(closed, 1) << "covered after 0.5 s";
    EXPECT_FLOAT_EQ(transition->shape->sizeDelta().x, 0.0f);
    game.Step(0.9f);
    EXPECT_FLOAT_EQ(transition->shape->sizeDelta().x, 0.0f) << "stays covered for 1 s";
    game.Step(0.5f);
    EXPECT_EQ(opened, 0);
    EXPECT_GT(transition->shape->sizeDelta().x, 0.0f) << "growing back";
    game.Step(0.1f);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_FLOAT_EQ(transition->shape->sizeDelta().x, Transition::kOpenSize);
    EXPECT_FALSE(transition->gameObject()->activeSelf());
    // The transition must leave the pause as it found it and not start the game again.
    EXPECT_FLOAT_EQ(game.world().time.timeScale, 0.0f);
    // The flag is static and would otherwise stay set beyond this test.
    GameManager::isPausing = false;
}

TEST_F(HubInterfaceTest, OverviewHidesTheTrainingPanelOnlyWhileShown) {
    // A plain object takes the place of the training panel, so the test can decide whether it is
    // open.
    GameObject* train = game.world().CreateGameObject("TestTrainPanel", ui->MainUI->transform());
    ui->uiTrain = train;
    ASSERT_NE(ui->control, nullptr) << "the hero's stick";
    auto* picture = ui->btnZoom->GetComponent<Image>();

    struct Case {
        bool training;
    };
    // Leaving the overview must bring the panel back only if it was open before. The second case
    // catches code that would simply always switch it on.
    for (Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.training ? "training" : "in the hub");
        train->SetActive(c.training);
        ui->btnZoom->Press();
        EXPECT_TRUE(ui->isZoom);
        EXPECT_FALSE(train->activeSelf());
        EXPECT_TRUE(ui->cameraZoom->activeSelf());
        EXPECT_FALSE(ui->control->gameObject()->activeSelf());
        EXPECT_FALSE(ui->top->activeSelf());
        // Picture 0 belongs to the open overview and picture 1 to the normal view.
        EXPECT_EQ(picture->sprite(), ui->sprZoom[0]);
        ui->btnZoom->Press();
        EXPECT_FALSE(ui->isZoom);
        EXPECT_EQ(train->activeSelf(), c.training);
        EXPECT_FALSE(ui->cameraZoom->activeSelf());
        EXPECT_TRUE(ui->control->gameObject()->activeSelf());
        EXPECT_TRUE(ui->top->activeSelf());
        EXPECT_EQ(picture->sprite(), ui->sprZoom[1]);
    }
}

// In the overview the gym follows a drag, and stops at its walls; outside it nothing catches drags.
TEST_F(HubInterfaceTest, DraggingPansTheOverviewWithinTheGym) {
    EventSystem* pointer = EventSystem::Of(game.world());
    ASSERT_NE(ui->overviewPan, nullptr);
    EXPECT_FALSE(ui->overviewPan->activeInHierarchy());
    ui->btnZoom->Press();
    ASSERT_TRUE(ui->overviewPan->activeInHierarchy());
    const Vector3 start = ui->targetZoom->position();
    // Spreads a drag over several frames, as a finger would, with the release on a frame of its
    // own.
    auto drag = [&](Vector2 from, Vector2 by, int steps) {
        pointer->PointerDown(EventSystem::kMousePointer, from);
        game.StepFrames(1);
        for (int k = 1; k <= steps; ++k) {
            // Worked out from the start point each time, so the last move lands exactly on from +
            // by. The cast keeps k / steps from being an integer division, which would give 0
            // until the final step.
            pointer->PointerMove(EventSystem::kMousePointer, from + by * (static_cast<float>(k) / steps));
            game.StepFrames(1);
        }
        pointer->PointerUp(EventSystem::kMousePointer, from + by);
        game.StepFrames(1);
    };
    drag({270, 300}, {-100, 0}, 10);  // the finger moves left: the view moves right
    // A drag of 100 px must carry the view over 100 world units, and sideways only: z may change
    // by no more than 1.
    EXPECT_GT(ui->targetZoom->position().x, start.x + 100.0f);
    EXPECT_NEAR(ui->targetZoom->position().z, start.z, 1.0f);
    // Twenty drags of 400 px downwards push the view north again and again, so it has to end up
    // held by the limit.
    for (int n = 0; n < 20; ++n)
        drag({270, 800}, {0, -400}, 5);  // far past the north wall
    EXPECT_LE(ui->targetZoom->position().z, HubBuilder::kHalfSize);
    // Shows that the view did travel north, since one that never moved could also satisfy the
    // upper limit.
    EXPECT_GT(ui->targetZoom->position().z, 0.0f);
    ui->btnZoom->Press();
    EXPECT_FALSE(ui->overviewPan->activeInHierarchy());
}

// The zoom button's two pictures differ at a glance: a magnifier and a cross.
TEST_F(HubInterfaceTest, ZoomButtonPicturesAreClearlyDifferent) {
    ASSERT_TRUE(ui->sprZoom[0] && ui->sprZoom[1]);
    // Both pictures are drawn at the same 64 by 64 size, so they can be compared pixel by pixel.
    auto in = Texture2D::FromSprite(*ui->sprZoom[1], 64, 64);
    auto out = Texture2D::FromSprite(*ui->sprZoom[0], 64, 64);
    int differ = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const Color a = in->GetPixel(x, y), b = out->GetPixel(x, y);
            // A pixel counts as different when its red, green and blue differences add up to more
            // than 0.5, which leaves out faint changes of shade. Opacity is not compared.
            if (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.5f) ++differ;
        }
    // 4096 / 10 is cut to 409, so at least 410 pixels must differ.
    EXPECT_GT(differ, 64 * 64 / 10) << "at least a tenth of the picture differs";
}

// Near the south wall the follow camera looks through the wall: it turns see-through while it is in the
// way, and solid again when the hero walks off.
TEST_F(HubInterfaceTest, TheWallBetweenTheCameraAndTheHeroTurnsSeeThrough) {
    GameObject* hero = game.world().FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    auto* fader = game.world().FindObjectOfType<OcclusionFader>();
    ASSERT_NE(fader, nullptr);
    auto* south = game.world().Find("Hub/Walls/South")->GetComponent<MeshRenderer>();
    // Kept to compare by identity later: once the hero walks off, the wall must carry this very
    // material again, not a copy that looks the same.
    const MaterialPtr solid = south->sharedMaterial();

    struct Case {
        const char* where;
        Vector3 at;
        bool seeThrough;
    };
    // The order matters: the wall is faded first, so the second case also proves that it turns
    // solid again.
    for (Case c : {Case{"by the south wall", {0, 0, -HubBuilder::kHalfSize + 150}, true},
                   Case{"mid-gym", {0, 0, 300}, false}}) {
        SCOPED_TRACE(c.where);
        hero->transform()->SetPosition(c.at);
        game.Step(1.5f);  // the camera catches up
        EXPECT_EQ(fader->IsFaded(south), c.seeThrough);
        if (c.seeThrough) {
            // Asserted first, as the colour's opacity only matters on a transparent material.
            ASSERT_TRUE(south->sharedMaterial()->transparent);
            EXPECT_LT(south->sharedMaterial()->color().a, 0.5f);
            EXPECT_FALSE(solid->transparent) << "the other walls' shared material is untouched";
        } else {
            EXPECT_EQ(south->sharedMaterial(), solid);
        }
    }
}

TEST_F(HubInterfaceTest, OverviewLooksAtTheHero) {
    GameObject* hero = game.world().FindWithTag("Player");
    // If the hub has no hero, a bare object with the same tag takes that role, so the overview
    // still has something to look at.
    if (!hero) {
        hero = game.world().CreateGameObject("TestHero");
        hero->SetTag("Player");
    }
    hero->transform()->SetPosition({300, 0, -450});
    ui->ZoomButton();
    // No frame is stepped after the call, so the target must jump to the hero at once and not
    // glide there.
    EXPECT_EQ(ui->targetZoom->position(), Vector3(300, 0, -450));
}

}  // namespace

namespace {

// The hub as a player first sees it: the markers of the modes with an entry panel are on.
class HubWorldTest : public HubFixture {};

TEST_F(HubWorldTest, LitFloorWallsAndInactiveMarkers) {
    World& world = game.world();
    GameObject* ground = world.Find("Hub/Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->layer(), Layers::Ground);
    EXPECT_NE(ground->GetComponent<MeshCollider>(), nullptr);
    EXPECT_NE(ground->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_NE(world.Find("Hub")->GetComponent<NavMeshSurface>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<Light>(), nullptr);
    EXPECT_GT(world.Find("Hub/Decorations")->ChildCount(), 0u);
    EXPECT_NE(world.Find("MainCanvas/MainUI"), nullptr);
    // Goes over the markers whatever their number: each must be on exactly when the interface has
    // a panel for its kind.
    for (Transform* marker : world.Find("Hub/Markers")->transform()->children()) {
        const TriggerOpenUI* trigger = marker->GetComponent<TriggerOpenUI>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(marker->gameObject()->activeSelf(), UIController::i->PanelOf(trigger->typeUI) != nullptr)
            << marker->name();
    }
    EXPECT_TRUE(world.Find("Hub/Markers/IO")->activeSelf()) << "the io arena has its panel";
    // Four fixed markers plus one per level boss, so the expected number follows the data tables.
    EXPECT_EQ(world.Find("Hub/Markers")->ChildCount(), 4 + DataController::Tables().levelBosses.size());
}

TEST_F(HubWorldTest, HeroFindsAPathAcrossTheGym) {
    NavMeshPath path;
    // The two points lie in opposite corners, so the path has to cross the whole floor.
    ASSERT_TRUE(
        NavMesh::CalculatePath(game.world(), {-1500, 0, -1500}, {1500, 0, 1500}, NavMesh::AllAreas, path));
    // Asks for a complete path, because one that stops short of the goal would not do.
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

}  // namespace

// The key light throws shadows on a normal device; a low-memory one goes without them, and without the
// dressing, but keeps the signs and gates that show the way.
TEST(HubLookTest, ShadowsAndDressingOnlyWhereMemoryAllows) {
    struct Case {
        std::optional<int> memoryMB;
        bool rich;
    };
    // An empty value leaves the device's own memory figure in force; 1024 MB stands for a device
    // short of memory.
    for (Case c : {Case{std::nullopt, true}, Case{1024, false}}) {
        SCOPED_TRACE(c.rich ? "normal device" : "low-memory device");
        // Set before the game is created, because the scene is built according to it.
        DeviceInfo::OverrideSystemMemoryMB(c.memoryMB);
        {
            // Lives in an inner block, so the game is gone before the memory override is lifted.
            GameHarness game;
            game.Step(5.5f);
            Light* sun = GameManager::i ? GameManager::i->mainLight : nullptr;
            ASSERT_NE(sun, nullptr);
            EXPECT_EQ(sun->shadows != Light::Shadows::None, c.rich);
            // Inactive objects are not found by path: a low-memory device has switched the dressing off.
            EXPECT_EQ(game.world().Find("Hub/Decorations/Dressing") != nullptr, c.rich);
            GameObject* signs = game.world().Find("Hub/Wayfinding");
            ASSERT_NE(signs, nullptr);
            EXPECT_TRUE(signs->activeInHierarchy());
        }
        DeviceInfo::OverrideSystemMemoryMB(std::nullopt);
    }
}
