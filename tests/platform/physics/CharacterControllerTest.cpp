/*
 * Drives a CharacterController through a stepped world and checks where it ends up after falls,
 * ledges, steps, walls, slopes, teleports and overlaps. The hero starts slightly above the floor,
 * so tests let it settle with a Walk of zero displacement before the part they measure. Walk pairs
 * each Move with one world step and adds the fall to the move itself. Expected stops are computed
 * from radius and skinWidth, because the controller halts a skin's width short of what blocks it.
 */
#include <cmath>

#include "PhysicsFixture.h"

namespace {

// A displacement, not a velocity: twenty frames allow a fall of 1.0, more than the 0.5 the hero
// starts above the floor.
constexpr float kGravityStep = -0.05f;  // per frame

class CharacterControllerTest : public PhysicsFixture {
protected:
    void SetUp() override {
        Floor();
        hero = Object("Hero", {0, 0.5f, 0}, Layers::Character);
        cc = hero->AddComponent<CharacterController>();
        // Half of height 2 is 1, so the capsule's bottom sits at the object's origin and
        // Position().y reads as the height of the feet.
        cc->center = {0, 1, 0};
        cc->radius = 0.5f;
        cc->height = 2.0f;
        cc->stepOffset = 0.3f;
    }
    // Moves by `perFrame` plus gravity each frame.
    void Walk(Vector3 perFrame, int frames) {
        for (int i = 0; i < frames; ++i) {
            cc->Move(perFrame + Vector3(0, kGravityStep, 0));
            Step();
        }
    }
    Vector3 Position() const { return hero->transform()->position(); }

    GameObject* hero = nullptr;
    CharacterController* cc = nullptr;
};

TEST_F(CharacterControllerTest, LandsAndReportsGroundedThenUngroundedOffALedge) {
    EXPECT_FALSE(cc->isGrounded());
    Walk({}, 20);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Below));
    EXPECT_NEAR(Position().y, cc->skinWidth, 0.02f);
    // Standing still keeps it grounded.
    cc->Move(Vector3::zero());
    EXPECT_TRUE(cc->isGrounded());

    // The floor ends at x = 20.
    Walk({0.2f, 0, 0}, 120);
    // 120 frames of 0.2 aim at x = 24. The 20 or so frames past the edge allow a fall of at most
    // about 1.0, hence the modest bound on y below.
    EXPECT_GT(Position().x, 21.0f);
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_LT(Position().y, -0.5f);
}

struct StepCase {
    float height;
    bool climbs;
};

class StepTest : public CharacterControllerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, ClimbsOnlyStepsUpToStepOffset) {
    const StepCase c = GetParam();
    // The box is 4 wide around x = 4, so its front face stands at x = 2 and a blocked capsule's
    // centre stops about one radius before it.
    Box("Step", {4, c.height / 2, 0}, {4, c.height, 6});
    Walk({}, 20);
    Walk({0.05f, 0, 0}, 80);  // aims at x = 4, the middle of the step
    if (c.climbs) {
        EXPECT_GT(Position().x, 3.5f);
        EXPECT_NEAR(Position().y, c.height + cc->skinWidth, 0.03f);
    } else {
        EXPECT_LT(Position().x, 2.0f - cc->radius + 0.01f);
        EXPECT_NEAR(Position().y, cc->skinWidth, 0.03f);
    }
    EXPECT_TRUE(cc->isGrounded());
}

INSTANTIATE_TEST_SUITE_P(Heights, StepTest,
                         ::testing::Values(StepCase{0.1f, true}, StepCase{0.28f, true},
                                           StepCase{0.45f, false}, StepCase{3.0f, false}));

TEST_F(CharacterControllerTest, WallStopsAndSlides) {
    Box("Wall", {3, 1.5f, 0}, {1, 3, 20});  // face at x = 2.5
    Walk({}, 20);
    Walk({0.1f, 0, 0}, 40);
    EXPECT_NEAR(Position().x, 2.5f - cc->radius - cc->skinWidth, 0.02f);
    EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Sides));
    EXPECT_TRUE(cc->isGrounded());
    // Pushing diagonally into it slides along it.
    const float zBefore = Position().z;
    Walk({0.1f, 0, 0.1f}, 20);
    EXPECT_NEAR(Position().x, 2.5f - cc->radius - cc->skinWidth, 0.02f);
    EXPECT_NEAR(Position().z - zBefore, 2.0f, 0.05f);
}

TEST_F(CharacterControllerTest, SteepSlopeIsNotClimbedButAGentleOneIs) {
    auto ramp = [&](const char* name, float z, float length, float degrees) {
        const float a = degrees * Mathf::Deg2Rad;
        // The offset is half the ramp's length along its slope, which puts the low end of its
        // centre line at x = 2, y = 0 whatever the angle.
        return Box(name, {2 + 0.5f * length * std::cos(a), 0.5f * length * std::sin(a), z}, {length, 0.2f, 4},
                   Layers::Default, Quaternion::Euler(0, 0, degrees));
    };
    ramp("Steep", -5, 6, 60);
    ramp("Gentle", 5, 12, 20);
    hero->transform()->SetPosition({0, 0.1f, -5});
    Walk({}, 10);
    Walk({0.05f, 0, 0}, 80);
    EXPECT_LT(Position().y, 0.5f);
    EXPECT_LT(Position().x, 2.2f);

    hero->transform()->SetPosition({-1, 0.1f, 5});
    Walk({}, 10);
    Walk({0.05f, 0, 0}, 200);
    // At x = 6 the 20 degree ramp has risen 4 * tan(20), about 1.46, so a hero that climbed it is
    // well over 1.0.
    EXPECT_GT(Position().x, 6.0f);
    EXPECT_GT(Position().y, 1.0f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, TeleportWhileDisabledDoesNotSnapBack) {
    Walk({}, 20);
    cc->SetEnabled(false);
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);  // ignored while disabled
    EXPECT_NEAR(Position().x, 0.0f, 1e-6f);
    hero->transform()->SetPosition({10, 0.5f, 10});
    // Steps with the controller off, so a pose it kept from before would have its chance to
    // overwrite the new position.
    Step(2);
    cc->SetEnabled(true);
    EXPECT_FALSE(cc->isGrounded());
    Walk({}, 20);
    EXPECT_NEAR(Position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(Position().z, 10.0f, 1e-4f);
    EXPECT_TRUE(cc->isGrounded());
    // Queries see it at the new place, not the old one.
    EXPECT_TRUE(Physics::CheckSphere({10, 1, 10}, 0.1f, LayerMask::Of(Layers::Character)));
    EXPECT_FALSE(Physics::CheckSphere({0, 1, 0}, 0.1f, LayerMask::Of(Layers::Character)));
}

TEST_F(CharacterControllerTest, IgnoresItsOwnChildrenAndCollidersOnIgnoredLayers) {
    // A body-part collider inside the capsule would otherwise block every move.
    GameObject* part = world.CreateGameObject("Part", hero->transform());
    part->transform()->SetLocalPosition({0.3f, 1, 0});
    part->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    Box("Glass", {2, 1, 0}, {0.2f, 2, 4}, Layers::Water);
    physics.IgnoreLayerCollision(Layers::Character, Layers::Water);
    Walk({}, 10);
    Walk({0.1f, 0, 0}, 30);
    EXPECT_NEAR(Position().x, 3.0f, 1e-3f);
}

TEST_F(CharacterControllerTest, ControllersBlockEachOther) {
    GameObject* bot = Object("Bot", {3, 0.1f, 0}, Layers::Character);
    bot->AddComponent<CharacterController>()->center = {0, 1, 0};
    Walk({}, 10);
    Walk({0.1f, 0, 0}, 40);
    EXPECT_NEAR(Position().x, 3.0f - 2 * cc->radius - cc->skinWidth, 0.03f);
    EXPECT_EQ(bot->transform()->position().x, 3.0f);  // a controller never pushes another
}

TEST_F(CharacterControllerTest, PushedOutWhenPlacedInsideGeometry) {
    Walk({}, 10);
    Box("Crate", {0.6f, 0.5f, 0}, {1, 1, 1});  // overlaps the capsule by 0.4
    cc->Move(Vector3(0, kGravityStep, 0));
    // The crate's near face is at x = 0.1, so a capsule of radius 0.5 is clear of it at x = -0.4;
    // one Move must cover most of that.
    EXPECT_LT(Position().x, -0.3f);
}

TEST_F(CharacterControllerTest, AWallMovedJustBeforeTheMoveStopsIt) {
    // Moved between physics steps, by a query on another layer in between: the move must still see it.
    struct Case {
        const char* name;
        int layer;
        bool body;
    };
    const Case cases[] = {{"static wall", Layers::Default, false}, {"kinematic body", Layers::Water, true}};
    float z = 0.0f;
    for (const Case& c : cases) {
        // Each case gets its own lane at z = 30 or 60, past the floor's edge at 20. The hero falls
        // 0.5 while settling and meets the wall, which spans y from 0 to 3, with its feet near 0.
        z += 30.0f;
        hero->transform()->SetPosition({0, 0.5f, z});
        auto* wall = Box(c.name, {3, 1.5f, z + 100.0f}, {1, 3, 4}, c.layer);  // face at x = 2.5 once moved
        if (c.body) wall->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
        Walk({}, 10);
        wall->transform()->SetPosition({3, 1.5f, z});
        Physics::CheckSphere({50, 50, 50}, 0.1f, LayerMask::Of(Layers::Skin));
        // One move of the full distance with no Step since the wall arrived, so the move has to
        // pick up the new pose itself.
        cc->Move({3, 0, 0});
        EXPECT_NEAR(Position().x, 2.5f - cc->radius - cc->skinWidth, 0.02f) << c.name;
    }
}

}  // namespace
