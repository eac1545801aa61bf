/*
 * Checks the tween shortcuts that act directly on transforms: moves, scales, rotations, shakes and
 * paths. Each test creates objects in a world, starts tweens on their transforms, steps whole
 * frames and reads the transform back. The later tests use the transform as the key for stopping
 * tweens and check what happens to a tween or a sequence when an object is destroyed under it.
 */
#include <cmath>
#include <cstdint>
#include <vector>

#include "TweenTestSupport.h"

namespace {

class TransformTweenTest : public TweenWorldTest {};

TEST_F(TransformTweenTest, PositionScaleAndRotationShortcuts) {
    Transform* parent = NewTransform("parent");
    parent->SetPosition({10, 0, 0});
    Transform* t = NewTransform("child");
    // The child keeps its local position of zero, so it now stands at the parent's (10, 0, 0) in
    // world space. The move to world (10, 4, 0) therefore leaves local x at 0.
    t->SetParent(parent, false);
    Tween::ToPosition(t, {10, 4, 0}, 1.0f).SetEase(Ease::Linear);
    Tween::ToScale(t, 3.0f, 1.0f).SetEase(Ease::Linear);
    // A full turn ends in the orientation it began with, so the shortest way there would be no
    // movement at all. This mode goes the long way, which is why y reads 180 at half time.
    Tween::ToLocalRotation(t, Vector3(0, 360, 0), 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_NEAR(t->position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(t->localPosition().x, 0.0f, 1e-5f);
    EXPECT_NEAR(t->localScale().z, 2.0f, 1e-5f);
    EXPECT_NEAR(t->localEulerAngles().y, 180.0f, 1e-2f);
    Step(0.5f);
    EXPECT_NEAR(t->position().y, 4.0f, 1e-5f);
    EXPECT_EQ(t->localScale(), Vector3(3, 3, 3));

    // The full turn has ended at the identity, so this rotation starts from 0 and is at 45 after
    // half its time.
    Tween::ToRotation(t, Vector3(0, 90, 0), 1.0f).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_NEAR(t->eulerAngles().y, 45.0f, 1e-2f);
}

TEST_F(TransformTweenTest, ShakeStaysWithinItsStrengthFadesAndEndsWhereItStarted) {
    Transform* t = NewTransform();
    t->SetLocalPosition({1, 2, 3});
    // Along the local right axis only, as a punched bag shakes.
    Tween::ShakePosition(t, 1.0f, Vector3(5, 0, 0), 20, 90.0f, false, true).SetUpdate(true);
    float early = 0.0f, late = 0.0f;
    for (int frame = 1; frame <= 8; ++frame) {
        world.Step(kFrame);
        Vector3 p = t->localPosition();
        EXPECT_FLOAT_EQ(p.y, 2.0f);
        EXPECT_FLOAT_EQ(p.z, 3.0f);
        float dx = std::fabs(p.x - 1.0f);
        EXPECT_LE(dx, 5.0f + 1e-4f);
        if (frame <= 3) early = std::fmax(early, dx);
        // Frame 8 lands on the shake's full second, when the position is back at the start, so it
        // is left out of the late sample.
        if (frame >= 6 && frame < 8) late = std::fmax(late, dx);
    }
    EXPECT_GT(early, 0.5f);
    EXPECT_LT(late, early);
    EXPECT_EQ(t->localPosition(), Vector3(1, 2, 3));
}

TEST_F(TransformTweenTest, ShakesRepeatFromTheWorldsSeed) {
    // Each run builds its own world, so nothing carries over between runs except the seed. Three
    // frames cover 0.375 s of the 0.5 s shake, so the points are taken while it is still moving.
    auto run = [](uint64_t seed) {
        World other(seed);
        other.MakeCurrent();
        Transform* t = other.CreateGameObject("bag")->transform();
        Tween::ShakePosition(t, 0.5f, 2.0f, 10);
        std::vector<Vector3> path;
        for (int i = 0; i < 3; ++i) {
            other.Step(kFrame);
            path.push_back(t->localPosition());
        }
        return path;
    };
    EXPECT_EQ(run(3), run(3));
    EXPECT_NE(run(3), run(4));
    // Each world made current inside the lambda was destroyed when its run returned, so the
    // fixture's world has to be made current again.
    world.MakeCurrent();
}

TEST_F(TransformTweenTest, RotationAndScaleShakesReturnToTheStart) {
    Transform* t = NewTransform();
    Quaternion start = Quaternion::Euler(0, 30, 0);
    t->SetLocalRotation(start);
    Tween::ShakeRotation(t, 0.5f, 45.0f);
    Tween::ShakeScale(t, 0.5f, 0.0f);  // no strength, no movement
    world.Step(kFrame);
    EXPECT_GT(Quaternion::Angle(t->localRotation(), start), 1.0f);
    EXPECT_EQ(t->localScale(), Vector3::one());
    // Together with the single frame above this makes five frames, one more than the shakes need.
    Step(0.5f);
    EXPECT_LT(Quaternion::Angle(t->localRotation(), start), 1e-2f);
}

TEST_F(TransformTweenTest, PathsPassThroughTheirWaypoints) {
    Transform* t = NewTransform();
    // The starting position is the path's first point, so the route is (0, 0, 0), (1, 1, 0), (2,
    // 0, 0). With a linear ease, progress is measured along its length.
    Tween::ToPath(t, {{1, 1, 0}, {2, 0, 0}}, 1.0f).SetEase(Ease::Linear);
    Step(0.5f);
    // The path is symmetric, so half its length is the middle waypoint.
    EXPECT_NEAR(Vector3::Distance(t->position(), {1, 1, 0}), 0.0f, 1e-3f);
    Step(0.5f);
    EXPECT_EQ(t->position(), Vector3(2, 0, 0));

    Transform* parent = NewTransform("parent");
    parent->SetPosition({10, 0, 0});
    Transform* child = NewTransform("child");
    child->SetParent(parent, false);
    Tween::ToLocalPath(child, {{0, 5, 0}}, 0.5f);
    Step(0.5f);
    // Local waypoints are offset by the parent: local (0, 5, 0) is world (10, 5, 0).
    EXPECT_NEAR(Vector3::Distance(child->position(), {10, 5, 0}), 0.0f, 1e-5f);
}

TEST_F(TransformTweenTest, KillByTransformStopsEveryTweenOnIt) {
    Transform* t = NewTransform();
    Transform* other = NewTransform("other");
    Tween scale = Tween::ToScale(t, 2.0f, 1.0f);
    Tween shake = Tween::ShakePosition(t, 1.0f);
    Tween keep = Tween::ToScale(other, 2.0f, 1.0f);
    Step(0.25f);
    EXPECT_TRUE(Tween::IsTweening(t));
    // The shortcuts register the transform as target by themselves, so no SetTarget call is
    // needed. The return value is the number of tweens stopped.
    EXPECT_EQ(Tween::Kill(t), 2);
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(shake.IsActive());
    EXPECT_TRUE(keep.IsActive());
    Vector3 frozen = t->localScale();
    Step(1.0f);
    EXPECT_EQ(t->localScale(), frozen);
    EXPECT_EQ(other->localScale(), Vector3(2, 2, 2));
}

TEST_F(TransformTweenTest, ADestroyedTargetStopsItsTweenSilently) {
    GameObject* doomed = world.CreateGameObject("doomed");
    Transform* survivor = NewTransform("survivor");
    bool completed = false, killed = false;
    Tween t = Tween::ToPosition(doomed->transform(), {5, 0, 0}, 1.0f)
                  .OnComplete([&] { completed = true; })
                  .OnKill([&] { killed = true; });
    Sequence s = Sequence::Create();
    bool sequenceDone = false;
    s.Append(Tween::ToScale(doomed->transform(), 2.0f, 0.5f))
        .Join(Tween::ToScale(survivor, 2.0f, 0.5f))
        .OnComplete([&] { sequenceDone = true; });
    Step(0.25f);
    world.Destroy(doomed);
    // The tween is checked after a further frame, not straight after Destroy.
    Step(0.125f);
    EXPECT_FALSE(t.IsActive());
    Step(1.0f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(killed);
    // Losing one child does not stop the sequence: the survivor's joined tween runs to its end and
    // the sequence completes. The tween on its own ends without calling OnComplete or OnKill.
    EXPECT_TRUE(sequenceDone);
    EXPECT_EQ(survivor->localScale(), Vector3(2, 2, 2));
}

}  // namespace
