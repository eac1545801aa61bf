/*
 * Moves a map object with a held pointer and checks its position after each frame. Pointer x
 * drives map x and pointer y drives map z, both with the sign reversed and multiplied by speed;
 * the result is held within the kMin and kMax bounds.
 */
#include <gtest/gtest.h>

#include "platform/input/VirtualInput.h"
#include "platform/runtime/World.h"
#include "presentation/camera/MoveMinimap.h"
#include "tests/harness/GameHarness.h"

namespace {

TEST(MoveMinimap, DragsTheMapAgainstThePointerInsideItsBounds) {
    GameHarness game;
    game.Step(5.5f);
    GameObject* map = game.world().CreateGameObject("MapTarget");
    map->transform()->SetPosition({0, 40, 0});
    auto* mover = map->AddComponent<MoveMinimap>();
    VirtualInput hands(InputSystem::Of(game.world()));

    hands.MoveMouse({300, 300});
    game.StepFrames(2);
    EXPECT_FLOAT_EQ(map->transform()->position().y, 40.0f) << "nothing moves while the pointer is up";

    hands.PressMouse({300, 300});
    game.StepFrames(1);
    // The pointer moves by (30, -20), so the map moves by -30 in x and +20 in z. Its height also
    // drops from 40 to 0.
    hands.MoveMouse({330, 280});
    game.StepFrames(1);
    Vector3 p = map->transform()->position();
    EXPECT_FLOAT_EQ(p.x, -30.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_FLOAT_EQ(p.z, 20.0f);

    mover->speed = 2.0f;
    // The pointer moves by (-10, 10), doubled and reversed to +20 and -20: x goes from -30 to -10
    // and z from 20 to 0.
    hands.MoveMouse({320, 290});
    game.StepFrames(1);
    p = map->transform()->position();
    EXPECT_FLOAT_EQ(p.x, -10.0f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);

    // Far enough to overshoot both bounds; the reversed sign sends a large positive move to the
    // minimum.
    hands.MoveMouse({5000, 5000});
    game.StepFrames(1);
    p = map->transform()->position();
    EXPECT_FLOAT_EQ(p.x, MoveMinimap::kMinX);
    EXPECT_FLOAT_EQ(p.z, MoveMinimap::kMinZ);
    hands.MoveMouse({-5000, -5000});
    game.StepFrames(1);
    p = map->transform()->position();
    EXPECT_FLOAT_EQ(p.x, MoveMinimap::kMaxX);
    EXPECT_FLOAT_EQ(p.z, MoveMinimap::kMaxZ);

    hands.ReleaseMouse();
    game.StepFrames(1);
    hands.MoveMouse({0, 0});
    game.StepFrames(1);
    p = map->transform()->position();
    EXPECT_FLOAT_EQ(p.x, MoveMinimap::kMaxX) << "a released pointer leaves the map where it is";
}

}  // namespace
