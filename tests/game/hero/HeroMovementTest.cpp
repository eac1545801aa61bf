/*
 * Checks walking direction, speed, falling and teleporting on the fixture's flat floor. Each walk
 * starts from Reset, steps a set time with keys or stick held, and compares the distance covered
 * with one worked out from the camera. Directions follow the camera's yaw, while its downward tilt
 * also affects speed, so expected values are computed from its transform. Input is released before
 * the next case so that no motion carries over.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "combat/PlayerLocomotionManager.h"
#include "combat/PlayerManager.h"
#include "combat/input/PlayerInputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/runtime/World.h"
#include "tests/game/hero/HeroFixture.h"

namespace {

// Length on the ground plane; leaving out y keeps height changes from counting as distance.
float Flat(Vector3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

// The camera's forward on the ground.
Vector3 FlatForward(float yawDegrees) {
    return Quaternion::Euler(0.0f, yawDegrees, 0.0f) * Vector3::forward();
}

class HeroMovement : public HeroFixture {};

TEST_F(HeroMovement, KeyboardAndStickWalkTheSameWayRelativeToTheCamera) {
    for (float yaw : {0.0f, 90.0f, -135.0f}) {
        SCOPED_TRACE(yaw);
        AimCamera(yaw);
        // Both walks start from the same spot and heading, so their end points can be compared
        // directly.
        Reset();
        hands->PressKey("w");
        hands->PressKey("d");
        Run(0.5f);
        hands->ReleaseKey("w");
        hands->ReleaseKey("d");
        Run(0.1f);
        const Vector3 byKeys = HeroPosition();

        Reset();
        // A diagonal of length 1, the same direction as W and D together. Its axes sum to 1.41, so
        // it runs at the full amount as the keys do.
        hands->MoveStick(Vector2(0.7071f, 0.7071f));
        Run(0.5f);
        hands->ReleaseStick();
        Run(0.1f);
        const Vector3 byStick = HeroPosition();

        // Forward-right of the camera, on the ground.
        const Vector3 expected = (FlatForward(yaw) + FlatForward(yaw + 90.0f)).normalized();
        EXPECT_GT(Vector3::Dot(byKeys.normalized(), expected), 0.99f);
        EXPECT_LT(Flat(byKeys - byStick), 5.0f) << "keys and stick give the same walk";
        EXPECT_NEAR(byKeys.y, 0.0f, 1.0f);
        EXPECT_GT(Vector3::Dot(hero->transform()->forward(), expected), 0.95f)
            << "the hero turns to its walk";
    }
}

TEST_F(HeroMovement, HalfDeflectionWalksAndMoreRuns) {
    struct Case {
        Vector2 stick;
        float moveAmount;
        float unitsPerSecond;
    };
    // The sum of the axes picks the speed: 0.5 walks at 200, 0.51 already runs at 500, and (0.3,
    // 0.3) runs because it sums to 0.6.
    for (const Case& c : {Case{{0.0f, 0.5f}, 0.5f, 200.0f}, Case{{0.0f, 0.51f}, 1.0f, 500.0f},
                          Case{{0.3f, 0.3f}, 1.0f, 500.0f}, Case{{0.0f, 1.0f}, 1.0f, 500.0f}}) {
        SCOPED_TRACE(c.stick.y);
        Reset();
        hands->MoveStick(c.stick);
        Run(0.1f);
        EXPECT_EQ(input->moveAmount, c.moveAmount);
        // The direction is normalised before it is flattened, so the camera's tilt shortens forward steps.
        const Transform* view = camera->transform();
        // With the fixture's 35 degree tilt, a full forward stick keeps cos 35, about 0.82, of its
        // length on the ground, so a run covers about 410 units in the second instead of 500.
        const float flat = Flat((view->forward() * c.stick.y + view->right() * c.stick.x).normalized());
        const Vector3 from = HeroPosition();
        Run(1.0f);
        EXPECT_NEAR(Flat(HeroPosition() - from), c.unitsPerSecond * flat, c.unitsPerSecond * 0.02f);
        hands->ReleaseStick();
        Run(0.1f);
        EXPECT_EQ(input->moveAmount, 0.0f);
    }
}

TEST_F(HeroMovement, GravityKeepsTheHeroOnTheFloorAndBringsItBackDown) {
    Run(2.0f);
    EXPECT_TRUE(hero->isGrounded);
    EXPECT_NEAR(HeroPosition().y, 0.0f, 0.5f);

    Teleport(Vector3(0, 30, 0));
    // Too short to land: free fall from rest at 981 units per second squared covers only about 5
    // of the 30 units.
    Run(0.1f);
    EXPECT_FALSE(hero->isGrounded);
    EXPECT_LT(HeroPosition().y, 30.0f) << "falling";
    Run(5.0f);
    EXPECT_TRUE(hero->isGrounded);
    EXPECT_NEAR(HeroPosition().y, 0.0f, 1.0f);
    // Landing puts the vertical speed back to its grounded value and clears the flag, so the next
    // fall starts afresh.
    EXPECT_EQ(hero->characterLocomotionManager->yVelocity.y,
              hero->characterLocomotionManager->groundedYVelocity);
    EXPECT_FALSE(hero->characterLocomotionManager->fallingVelocityHasBeenSet);
}

TEST_F(HeroMovement, TeleportJumpsPastWallsAndLeavesTheControllerOn) {
    GameObject* wall = game.world().CreateGameObject("Wall");
    wall->transform()->SetPosition(kHome);
    auto* box = wall->AddComponent<BoxCollider>();
    box->size = Vector3(1000, 400, 20);
    // The wall spans z 140 to 160 and is 1000 wide, so it blocks the way back from (40, 0, 300).
    box->center = Vector3(0, 200, 150);
    game.StepFrames(1);

    Teleport(Vector3(40, 0, 300));
    EXPECT_EQ(HeroPosition(), Vector3(40, 0, 300)) << "a sweep would have stopped at the wall";
    EXPECT_TRUE(hero->characterController->enabled());

    // Walking back is stopped by the same wall.
    hands->MoveStick(Vector2(0.0f, -1.0f));
    Run(1.0f);
    hands->ReleaseStick();
    // Unblocked, a second of running would carry the hero well past the wall. Its centre must
    // instead stay more than 29 units beyond the far face at 160.
    EXPECT_GT(HeroPosition().z, 160.0f + 29.0f);
}

}  // namespace
