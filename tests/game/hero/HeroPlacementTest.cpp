/*
 * Checks that the real game scene ends up with one hero, wired to the game manager, the input
 * system, the joystick and the hub camera, and standing at its spawn point. The first test
 * inspects the scene after a normal boot; the second registers a scene that places the hero during
 * its build, before any object is awake. Both place a hero only when the scene has none, and step
 * a second before checking, so that objects can start and the hero can settle.
 */
#include <gtest/gtest.h>

#include "combat/PlayerManager.h"
#include "combat/input/JoystickHandle.h"
#include "combat/input/PlayerInputSystem.h"
#include "content/GameScene.h"
#include "content/characters/HeroTemplate.h"
#include "core/GameManager.h"
#include "platform/animation/Skeleton.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/VirtualCamera.h"
#include "platform/runtime/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "presentation/camera/CameraController.h"
#include "tests/harness/GameHarness.h"

namespace {

TEST(HeroPlacement, TheGameSceneHeroStandsAtItsSpawnFollowedByTheHubCamera) {
    GameHarness game;
    game.Step(5.5f);
    World& world = game.world();
    auto* player = world.FindObjectOfType<PlayerManager>();
    if (!player) {
        GameObject* canvas = world.Find("MainCanvas");
        ASSERT_NE(canvas, nullptr);
        player = HeroTemplate::PlaceInGameScene(world, canvas->GetComponent<RectTransform>());
    }
    ASSERT_NE(player, nullptr);
    game.Step(1.0f);

    EXPECT_EQ(GameManager::i->player, player);
    EXPECT_EQ(PlayerInputSystem::i()->player, player);
    EXPECT_EQ(world.FindObjectsOfType<PlayerManager>().size(), 1u);
    EXPECT_NE(world.FindObjectOfType<JoystickHandle>(), nullptr);
    // The position is compared only if the scene has a spawn marker; the second test requires one.
    if (GameObject* spawn = world.Find("HeroSpawn")) {
        const Vector3 at = spawn->transform()->position();
        EXPECT_LT(Vector3::Distance(player->transform()->position(), at), 2.0f);
    }
    EXPECT_TRUE(player->isGrounded) << "the hub floor is on the ground layer";
    EXPECT_NEAR(Physics::gravity().y, -981.0f, 0.01f);

    auto* cameras = world.FindObjectOfType<CameraController>();
    ASSERT_NE(cameras, nullptr);
    // Checked before the first camera is used, so an empty list fails the test instead of reading
    // past its end.
    ASSERT_FALSE(cameras->vcams.empty());
    ASSERT_NE(cameras->vcams[0].get(), nullptr);
    EXPECT_EQ(cameras->vcams[0]->Follow(), player->transform());

    // A skinned body on the skeleton, about 180 units tall.
    auto* skeleton = player->GetComponentInChildren<Skeleton>();
    ASSERT_NE(skeleton, nullptr);
    // The Head bone lies at nine tenths of the 180 unit height, below the top of the skull.
    EXPECT_NEAR(skeleton->FindBone("Head")->position().y - player->transform()->position().y, 162.0f, 5.0f);
    EXPECT_GE(player->GetComponentsInChildren<SkinnedMeshRenderer>().size(), 6u);
    EXPECT_EQ(player->gameObject()->layer(), Layers::Character);
    EXPECT_NEAR(player->characterController->height, 180.0f, 0.01f);
}

// The call the Game scene makes at the end of its build, before anything has woken.
TEST(HeroPlacement, PlacingWhileTheSceneIsBuiltLinksEverything) {
    GameHarness game;
    game.Step(5.5f);
    World& world = game.world();
    world.RegisterScene("HeroBuildCheck", [](World& w) {
        GameScene::Build(w);
        // The true argument includes inactive objects, which matters while the scene is still
        // being built. Returning here avoids a second hero.
        if (w.FindObjectOfType<PlayerManager>(true)) return;
        Canvas* canvas = w.FindObjectOfType<Canvas>(true);
        HeroTemplate::PlaceInGameScene(w, canvas ? canvas->GetComponent<RectTransform>() : nullptr);
    });
    world.LoadScene("HeroBuildCheck");
    game.Step(1.0f);
    auto* player = world.FindObjectOfType<PlayerManager>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(GameManager::i->player, player);
    EXPECT_EQ(PlayerInputSystem::i()->player, player);
    // Loading a scene over the booted one must not leave two input systems, or i() and the hero
    // could refer to different ones.
    EXPECT_EQ(world.FindObjectsOfType<PlayerInputSystem>().size(), 1u);
    ASSERT_NE(world.FindObjectOfType<JoystickHandle>(), nullptr);
    auto* cameras = world.FindObjectOfType<CameraController>();
    ASSERT_NE(cameras, nullptr);
    EXPECT_EQ(cameras->vcams[0]->Follow(), player->transform());
    GameObject* spawn = world.Find("HeroSpawn");
    ASSERT_NE(spawn, nullptr);
    EXPECT_LT(Vector3::Distance(player->transform()->position(), spawn->transform()->position()), 2.0f);

    // Created after the load, so it acts on the input system of the world as it stands now.
    VirtualInput hands(InputSystem::Of(world));
    const Vector3 from = player->transform()->position();
    hands.PressKey("w");
    game.Step(0.5f);
    hands.ReleaseKey("w");
    // Measures distance in any direction, because this test does not aim the camera and so cannot
    // say which way W leads.
    EXPECT_GT(Vector3::Distance(player->transform()->position(), from), 100.0f) << "the keyboard walks it";
}

}  // namespace
