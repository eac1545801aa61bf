/*
 * Runs a stepped physics world to check ragdolls held by joints, kinematic bodies driven by their
 * transforms, force modes, compound colliders and pairs told to ignore each other. The fixture
 * lays a floor with its top at y 0 before each test, so expected resting heights follow from box
 * sizes alone. Fields are set after AddComponent returns, and a Step runs before joints or poses
 * are checked. One fixture Step is 0.02 s, so 100 steps are 2 s.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"

namespace {

class RigidbodyTest : public PhysicsFixture {
protected:
    void SetUp() override { Floor(); }

    // The size holds full edge lengths, not half extents: a box 0.2 high rests with its centre at
    // 0.1. The collider is there before the body, which has to pick it up.
    Rigidbody* Part(const char* name, Vector3 at, Vector3 size, float mass) {
        auto* box = Box(name, at, size, Layers::Ragdoll);
        auto* rb = box->gameObject()->AddComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }
    template <class J>
    J* Link(Rigidbody* child, Rigidbody* parent, Vector3 anchor, Vector3 axis) {
        // The joint sits on the child and gets its partner, anchor and axis only after
        // AddComponent has returned, so the tests run a Step before they ask IsBuilt.
        auto* j = child->gameObject()->AddComponent<J>();
        j->connectedBody = parent;
        j->anchor = anchor;
        j->axis = axis;
        return j;
    }
};

TEST_F(RigidbodyTest, RagdollGivenAnImpulseLandsAndComesToExactRest) {
    Rigidbody* hips = Part("Hips", {0, 1.0f, 0}, {0.4f, 0.3f, 0.3f}, 3);
    Rigidbody* spine = Part("Spine", {0, 1.45f, 0}, {0.4f, 0.5f, 0.3f}, 4);
    Rigidbody* head = Part("Head", {0, 1.95f, 0}, {0.25f, 0.25f, 0.25f}, 1);
    Rigidbody* leg = Part("Leg", {0.1f, 0.45f, 0}, {0.15f, 0.7f, 0.15f}, 2);
    // Anchors are offsets from the child's centre. The neck lies at 1.95 - 0.15 = 1.80, between
    // the spine's top at 1.70 and the head's bottom at 1.825.
    auto* neck = Link<CharacterJoint>(head, spine, {0, -0.15f, 0}, Vector3::up());
    Link<CharacterJoint>(spine, hips, {0, -0.25f, 0}, Vector3::up());
    Link<HingeJoint>(leg, hips, {0, 0.35f, 0}, Vector3::right())->useLimits = true;  // a knee
    Step();
    EXPECT_TRUE(neck->IsBuilt());
    // Knocked out: a push back and up on the spine, as a heavy blow gives.
    spine->AddForce(Vector3(0, 0, -1) * 30.0f + Vector3(0, 40, 0), ForceMode::Impulse);
    // No Step has run since the push, so an impulse must change the velocity at once. The push has
    // length 50, which on a mass of 4 alone would give 12.5.
    EXPECT_GT(spine->velocity().magnitude(), 1.0f);

    Rigidbody* parts[] = {hips, spine, head, leg};
    float maxHeight = 0.0f;
    int restFrame = -1;
    for (int frame = 0; frame < 300 && restFrame < 0; ++frame) {  // 6 s
        Step();
        maxHeight = std::max(maxHeight, spine->transform()->position().y);
        // All four parts must be at zero in the same frame, with no speed threshold, so a ragdoll
        // that keeps creeping does not count as still.
        bool still = true;
        for (Rigidbody* rb : parts)
            still = still && rb->velocity() == Vector3::zero();
        if (still) restFrame = frame;
    }
    EXPECT_GT(maxHeight, 2.0f);  // it flew
    ASSERT_GE(restFrame, 0) << "still moving after 6 s";
    for (Rigidbody* rb : parts) {
        EXPECT_TRUE(rb->IsSleeping()) << rb->name();
        EXPECT_EQ(rb->angularVelocity(), Vector3::zero());
        EXPECT_GT(rb->transform()->position().y, 0.0f) << rb->name() << " fell through the floor";
    }
    // At rest the pose no longer changes at all, frame to frame.
    const Vector3 before = spine->transform()->position();
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Vector3::Distance(before, spine->transform()->position()) / (1.0f / 60.0f), 0.0f);
}

TEST_F(RigidbodyTest, KinematicFollowsItsTransformUntilSwitchedToDynamic) {
    Rigidbody* rb = Part("Arm", {0, 3, 0}, {0.2f, 0.2f, 0.2f}, 1);
    rb->isKinematic = true;
    Step(10);
    EXPECT_NEAR(rb->transform()->position().y, 3.0f, 1e-6f);
    // The kinematic body takes this pose at the next step. The jump must not show up as velocity,
    // or the body would carry it along once it turns dynamic.
    rb->transform()->SetPosition({1, 4, 0});
    Step();
    EXPECT_NEAR(rb->position().y, 4.0f, 1e-6f);
    EXPECT_EQ(rb->velocity(), Vector3::zero());

    rb->isKinematic = false;
    // Gravity goes off together with the switch, so the next ten steps show that turning dynamic
    // does not itself move the body.
    rb->useGravity = false;
    Step(10);
    EXPECT_NEAR(rb->transform()->position().y, 4.0f, 1e-4f);
    rb->useGravity = true;
    Step(100);
    EXPECT_NEAR(rb->transform()->position().y, 0.1f, 0.02f);  // resting on the floor
    EXPECT_NEAR(rb->transform()->position().x, 1.0f, 1e-3f);
}

TEST_F(RigidbodyTest, ForceModes) {
    physics.SetGravity(Vector3::zero());
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one step with mass 2 and a push of 4
    };
    // The same push of 4 on mass 2 differs by mode: Impulse gives 4 / 2 = 2, VelocityChange 4
    // whatever the mass, Force 4 / 2 * 0.02 = 0.04, Acceleration 4 * 0.02 = 0.08.
    const Case cases[] = {{ForceMode::Impulse, 2.0f},
                          {ForceMode::VelocityChange, 4.0f},
                          {ForceMode::Force, 4.0f / 2.0f * 0.02f},
                          {ForceMode::Acceleration, 4.0f * 0.02f}};
    // Earlier pucks stay in the world and drift along x. Spaced 3 apart and 0.5 wide, they have
    // 2.5 between them, far more than they cover in these few steps.
    float x = 0.0f;
    for (const Case& c : cases) {
        Rigidbody* rb = Part("Puck", {x += 3.0f, 5, 0}, {0.5f, 0.5f, 0.5f}, 2);
        rb->angularDrag = 0.0f;
        rb->AddForce({4, 0, 0}, c.mode);
        Step();
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
        EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
    }
}

TEST_F(RigidbodyTest, CollidersAddedBeforeTheBodyMoveWithIt) {
    GameObject* go = Object("Crate", {0, 3, 0});
    go->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    GameObject* handle = world.CreateGameObject("Handle", go->transform());
    handle->transform()->SetLocalPosition({0.5f, 0, 0});
    auto* knob = handle->AddComponent<SphereCollider>();
    knob->radius = 0.1f;
    // Both colliders exist before the body, one on a child object, so adding the body has to
    // search the hierarchy below it and claim them.
    auto* rb = go->AddComponent<Rigidbody>();
    EXPECT_EQ(knob->attachedRigidbody(), rb);
    EXPECT_EQ(rb->colliders().size(), 2u);
    Step(100);
    EXPECT_LT(go->transform()->position().y, 1.0f);
    // The child collider is found where the body took it.
    EXPECT_TRUE(Physics::CheckSphere(handle->transform()->position(), 0.05f));
    // Without the body the colliders stay where they are.
    rb->SetEnabled(false);
    EXPECT_EQ(knob->attachedRigidbody(), nullptr);
    const Vector3 rest = go->transform()->position();
    Step(20);
    EXPECT_EQ(go->transform()->position(), rest);
}

// A body model as the game builds it: bones in a hierarchy, kinematic while animated, switched to
// simulation for a fall and back, with the joints kept.
TEST_F(RigidbodyTest, RagdollSwitchesOnAndOffKeepingItsJoints) {
    GameObject* model = Object("Model", {0, 0, 0});
    // Positions are local to the parent bone, so world heights add up: hips 1, spine 1.45, head
    // 1.95.
    auto bone = [&](const char* name, Transform* parent, Vector3 local, Vector3 size) {
        GameObject* go = world.CreateGameObject(name, parent);
        go->transform()->SetLocalPosition(local);
        go->AddComponent<BoxCollider>()->size = size;
        auto* rb = go->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        return rb;
    };
    Rigidbody* hips = bone("Hips", model->transform(), {0, 1, 0}, {0.4f, 0.3f, 0.3f});
    Rigidbody* spine = bone("Spine", hips->transform(), {0, 0.45f, 0}, {0.4f, 0.5f, 0.3f});
    Rigidbody* head = bone("Head", spine->transform(), {0, 0.5f, 0}, {0.25f, 0.25f, 0.25f});
    auto* neck = Link<CharacterJoint>(head, spine, {0, -0.15f, 0}, Vector3::up());
    auto* waist = Link<CharacterJoint>(spine, hips, {0, -0.25f, 0}, Vector3::up());
    Rigidbody* bones[] = {hips, spine, head};
    Step(3);
    ASSERT_TRUE(neck->IsBuilt());

    // Animated: the bones follow the model.
    model->transform()->SetPosition({2, 0, 0});
    Step();
    EXPECT_NEAR(head->position().x, 2.0f, 1e-5f);
    EXPECT_EQ(spine->velocity(), Vector3::zero());

    // Knocked out: simulated at once, so the impulse given in the same frame counts.
    for (Rigidbody* rb : bones) {
        rb->isKinematic = false;
        rb->gameObject()->SetLayer(Layers::Ragdoll);
    }
    // The bodies must already be dynamic here, since a kinematic body does not respond to forces.
    // No Step lies between the switch and this push.
    spine->AddForce({0, 6, -6}, ForceMode::Impulse);
    EXPECT_GT(spine->velocity().magnitude(), 1.0f);
    Step(400);
    for (Rigidbody* rb : bones) {
        EXPECT_TRUE(rb->IsSleeping()) << rb->name();
        EXPECT_GT(rb->transform()->position().y, 0.0f) << rb->name();
    }
    // The joints held the body together through the fall.
    EXPECT_LT(Vector3::Distance(head->transform()->position(), spine->transform()->position()), 0.7f);
    // A pivot that holds keeps two centres within the sum of their distances to it: 0.35 + 0.15 =
    // 0.5 for head and spine, 0.25 + 0.2 = 0.45 for spine and hips. The limit of 0.7 leaves some
    // room for stretch.
    EXPECT_LT(Vector3::Distance(spine->transform()->position(), hips->transform()->position()), 0.7f);

    // Standing up: animated again, joints kept, following the model.
    for (Rigidbody* rb : bones)
        rb->isKinematic = true;
    // The fall left its own pose on the bones, so position and rotation are both reset; a leftover
    // turn of the hips would swing the head away from 1.95. The model itself still stands at x 2.
    hips->transform()->SetLocalPosition({0, 1, 0});
    hips->transform()->SetLocalRotation(Quaternion::identity());
    spine->transform()->SetLocalPosition({0, 0.45f, 0});
    spine->transform()->SetLocalRotation(Quaternion::identity());
    head->transform()->SetLocalPosition({0, 0.5f, 0});
    head->transform()->SetLocalRotation(Quaternion::identity());
    Step(10);
    EXPECT_TRUE(neck->IsBuilt());
    EXPECT_TRUE(waist->IsBuilt());
    EXPECT_NEAR(head->position().y, 1.95f, 1e-4f);
    EXPECT_NEAR(head->position().x, 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, CollidersThatIgnoreEachOtherPassThroughAndOthersStillCollide) {
    // A box dropped on a resting box: it lands on it, unless the two ignore each other.
    struct Case {
        const char* name;
        bool ignore;
        bool toggled;    // the dropped box disabled and enabled again after the ignore was set
        bool forgotten;  // ignored and then allowed again
        bool landsOnTop;
    };
    const Case cases[] = {
        {"colliding", false, false, false, true},
        {"ignoring", true, false, false, false},
        {"ignoring through a disable", true, true, false, false},
        {"allowed again", true, false, true, true},
    };
    float x = -15.0f;
    for (const Case& c : cases) {
        x += 6.0f;
        Rigidbody* base = Part("Base", {x, 0.5f, 0}, {1, 1, 1}, 5);
        Rigidbody* drop = Part("Drop", {x, 3.0f, 0}, {0.5f, 0.5f, 0.5f}, 1);
        Collider* baseBox = base->GetComponent<Collider>();
        Collider* dropBox = drop->GetComponent<Collider>();
        Step();
        // Set from the dropped box only. The checks below ask both colliders, because the ignore
        // has to hold in either direction.
        if (c.ignore) dropBox->IgnoreCollision(baseBox);
        if (c.forgotten) dropBox->IgnoreCollision(baseBox, false);
        if (c.toggled) {
            dropBox->SetEnabled(false);
            Step();
            dropBox->SetEnabled(true);
        }
        EXPECT_EQ(dropBox->IgnoresCollisionWith(baseBox), c.ignore && !c.forgotten) << c.name;
        EXPECT_EQ(baseBox->IgnoresCollisionWith(dropBox), c.ignore && !c.forgotten) << c.name;
        Step(120);
        const float y = drop->transform()->position().y;
        // The base's top at 1 plus half the dropped box gives 1.25; on the floor, half the box
        // alone gives 0.25.
        if (c.landsOnTop)
            EXPECT_NEAR(y, 1.25f, 0.05f) << c.name;
        else
            EXPECT_NEAR(y, 0.25f, 0.05f) << c.name << ": it should rest on the floor inside the base";
    }
    // A destroyed partner leaves nothing behind on the other side.
    Rigidbody* a = Part("A", {20, 0.5f, 0}, {1, 1, 1}, 1);
    Rigidbody* b = Part("B", {20, 2.5f, 0}, {1, 1, 1}, 1);
    Collider* kept = a->GetComponent<Collider>();
    kept->IgnoreCollision(b->GetComponent<Collider>());
    // The Step after Destroy comes before C takes B's place. If an old ignore entry matched C, it
    // would sink into A instead of landing at 1 + 0.5 = 1.5.
    world.Destroy(b->gameObject());
    Step();
    Rigidbody* c = Part("C", {20, 2.5f, 0}, {1, 1, 1}, 1);
    EXPECT_FALSE(kept->IgnoresCollisionWith(c->GetComponent<Collider>()));
    Step(120);
    EXPECT_NEAR(c->transform()->position().y, 1.5f, 0.05f);
}

}  // namespace
