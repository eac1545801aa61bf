#include "AnimationFixture.h"
#include "platform/animation/AnimatorMoveReceiver.h"

namespace {

// Moves the character itself, as a character controller would.
struct Mover : Component, AnimatorMoveReceiver {
    Vector3 moved{};
    int calls = 0;
    void OnAnimatorMove() override {
        ++calls;
        moved += GetComponent<Animator>()->deltaPosition();
    }
};

// Marks the object as moved by hand without taking the motion itself.
struct MarkerOnly : Component, AnimatorMoveReceiver {};
// Takes OnAnimatorMove without being a receiver.
struct Watcher : Component {
    int calls = 0;
    void OnAnimatorMove() override { ++calls; }
};

class RootMotion : public AnimationTest {
protected:
    void SetUp() override {
        // Two units forward per second.
        auto walk = std::make_shared<AnimationClip>("Walk", 1.0f, true);
        walk->RootMotion(1.0f, {0, 0, 2});
        base.AddState("Walk", walk);
        auto turn = std::make_shared<AnimationClip>("Turn", 1.0f, false);
        turn->RootMotion(1.0f, {0, 0, 0}, 90.0f);
        base.AddState("Turn", turn);
        hero->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // facing +x
    }
};

TEST_F(RootMotion, DeltaReachesOnAnimatorMoveInWorldSpaceAndTheAnimatorLeavesTheTransform) {
    auto* mover = hero->AddComponent<Mover>();
    Animator* a = Start();
    a->applyRootMotion = true;
    Frames(24);  // 1.5 s, across a loop wrap
    EXPECT_EQ(mover->calls, 25);
    EXPECT_NEAR(mover->moved.x, 3.0f, 1e-3f);
    EXPECT_NEAR(mover->moved.z, 0.0f, 1e-3f);
    EXPECT_NEAR(hero->transform()->position().x, 0.0f, 1e-6f);
}

TEST_F(RootMotion, WithoutAReceiverApplyRootMotionDecidesWhetherTheTransformMoves) {
    for (bool apply : {false, true}) {
        hero->transform()->SetPosition(Vector3::zero());
        Animator* a = Start();
        a->applyRootMotion = apply;
        Frames(8);
        EXPECT_NEAR(hero->transform()->position().x, apply ? 1.0f : 0.0f, 1e-3f) << apply;
        EXPECT_NEAR(a->deltaPosition().x, 0.125f, 1e-4f) << "reported either way";
        world.Destroy(a);
        world.Step(0.0f);
    }
}

TEST_F(RootMotion, TurningClipRotatesTheCharacterOnceAndStops) {
    Animator* a = Start();
    a->applyRootMotion = true;
    a->Play("Turn");
    Frames(24);
    EXPECT_NEAR(hero->transform()->eulerAngles().y, 180.0f, 0.05f);
}

}  // namespace

namespace {

// The animator keeps the list of components that take root motion; it must follow adds and removals.
TEST_F(RootMotion, ReceiversAndWatchersAddedOrRemovedLaterAreFollowed) {
    Animator* a = Start();
    a->applyRootMotion = true;
    auto* watcher = hero->AddComponent<Watcher>();
    Frames(8);  // 0.5 s forward (+x): no receiver, so the transform moves and nobody is called
    EXPECT_NEAR(hero->transform()->position().x, 1.0f, 1e-3f);
    EXPECT_EQ(watcher->calls, 0);

    auto* mover = hero->AddComponent<Mover>();
    Frames(8);
    EXPECT_NEAR(hero->transform()->position().x, 1.0f, 1e-3f) << "the receiver took the motion over";
    EXPECT_NEAR(mover->moved.x, 1.0f, 1e-3f);
    EXPECT_EQ(watcher->calls, 8) << "every component taking OnAnimatorMove is called while a receiver is";

    mover->SetEnabled(false);
    Frames(8);
    EXPECT_NEAR(hero->transform()->position().x, 2.0f, 1e-3f) << "a disabled receiver does not count";
    EXPECT_EQ(watcher->calls, 8);

    auto* marker = hero->AddComponent<MarkerOnly>();
    Frames(8);
    EXPECT_NEAR(hero->transform()->position().x, 2.0f, 1e-3f) << "a bare receiver keeps the transform";
    EXPECT_EQ(watcher->calls, 16);
    EXPECT_NEAR(mover->moved.x, 1.0f, 1e-3f) << "still disabled";

    world.Destroy(marker);
    world.Step(0.0f);
    const int before = watcher->calls;
    Frames(8);
    EXPECT_NEAR(hero->transform()->position().x, 3.0f, 1e-3f) << "with the receivers gone it moves again";
    EXPECT_EQ(watcher->calls, before);
}

}  // namespace
