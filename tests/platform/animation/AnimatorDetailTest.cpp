// The animation level of detail: bodies out of the picture or far in it pose their bones less often, while
// everything the game sees of them (states, clip events, root motion, the pose at a blow) stays exactly what
// a full update gives.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <deque>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorMoveReceiver.h"
#include "platform/animation/Skeleton.h"
#include "platform/runtime/World.h"

namespace {

constexpr float kFrame = 0.0625f;

// Looks along +z from the origin: 60 degrees high, a phone's width, 3 units of margin, full detail to 50.
AnimationSystem::DetailView View() {
    AnimationSystem::DetailView v;
    v.eye = Vector3::zero();
    v.rotation = Quaternion::identity();
    v.tanHalfHeight = std::tan(30.0f * Mathf::Deg2Rad);
    v.aspect = 0.5625f;
    v.margin = 3.0f;
    v.fullDetailDepth = 50.0f;
    v.farInterval = 2;
    v.hiddenInterval = 4;
    return v;
}

struct Sample {
    int frame;
    std::string what;
    std::array<float, 3> hand;  // world position of the punching hand when it happened
    bool operator==(const Sample&) const = default;
};

std::array<float, 3> Floats(Vector3 v) {
    return {v.x, v.y, v.z};
}

std::array<float, 4> Floats(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}

// Takes the blows and the root motion, as a fighter's combat and locomotion would.
struct Recorder : Component, AnimatorMoveReceiver {
    int frame = 0;
    Transform* hand = nullptr;
    std::vector<Sample> samples;
    bool OnAnimationEvent(std::string_view function, std::string_view argument) override {
        samples.push_back(
            {frame, std::string(function) + ":" + std::string(argument), Floats(hand->position())});
        return true;
    }
    void OnAnimatorMove() override {
        Animator* a = GetComponent<Animator>();
        transform()->SetPosition(transform()->position() + a->deltaPosition());
        transform()->SetRotation(transform()->rotation() * a->deltaRotation());
    }
};

std::shared_ptr<AnimatorController> FighterController() {
    auto controller = std::make_shared<AnimatorController>("Fighter");
    AnimatorControllerLayer& base = controller->AddLayer("Base Layer");
    auto walk = std::make_shared<AnimationClip>("Walk", 1.0f, true);
    walk->Key("LeftUpperArm", 0.0f, {0, 0, 0})
        .Key("LeftUpperArm", 0.5f, {60, 10, 0})
        .Key("LeftUpperArm", 1.0f, {0, 0, 0})
        .Key("RightUpperArm", 0.0f, {-20, 0, 0})
        .Key("RightUpperArm", 1.0f, {20, 0, 0})
        .RootMotion(1.0f, {0, 0, 2}, 15.0f);
    base.AddState("Walk", walk);
    auto punch = std::make_shared<AnimationClip>("Punch", 0.5f, false);
    punch->Key("LeftUpperArm", 0.0f, {0, 0, 0})
        .Key("LeftUpperArm", 0.25f, {90, 0, 0})
        .Key("LeftUpperArm", 0.5f, {0, 0, 0})
        .Key("LeftLowerArm", 0.0f, {0, 0, 40})
        .Key("LeftLowerArm", 0.25f, {0, 0, 0})
        .Event(0.25f, "DealDamage", "LeftHand")
        .RootMotion(0.5f, {0, 0, 0.5f});
    AnimatorState& punching = base.AddState("Punch", punch);
    AnimatorStateTransition& back = punching.AddTransition("Walk");
    back.hasExitTime = true;
    back.exitTime = 0.9f;
    back.duration = 0.125f;
    return controller;
}

// One fighter in a world of its own, optionally seen through `view`.
struct Fighter {
    World world;
    GameObject* body = world.CreateGameObject("Fighter");
    Skeleton* skeleton = body->AddComponent<Skeleton>();
    Recorder* recorder = body->AddComponent<Recorder>();
    Animator* animator = nullptr;

    Fighter(Vector3 at, std::optional<AnimationSystem::DetailView> view) {
        body->transform()->SetPosition(at);
        recorder->hand = skeleton->FindBone("LeftHand");
        if (view) AnimationSystem::For(world).SetDetailViewSource([view] { return view; });
        animator = body->AddComponent<Animator>(FighterController());
        world.Step(0.0f);
    }
    // The game's side of a frame: a punch asked on a beat, some of them while the last fade still runs.
    void Frame(int frame) {
        recorder->frame = frame;
        if (frame % 11 == 3 || frame % 37 == 0) animator->CrossFadeInFixedTime("Punch", 0.25f, 0, 0.0f);
        world.Step(kFrame);
    }
    std::array<float, 4> Arm() const { return Floats(skeleton->FindBone("LeftUpperArm")->localRotation()); }
};

TEST(AnimationDetail, PoseIntervalFollowsThePictureAndItsMargin) {
    const AnimationSystem::DetailView view = View();
    const float t = view.tanHalfHeight;
    AnimationSystem::DetailView turned = view;
    turned.rotation = Quaternion::Euler(0, 90, 0);  // looking along +x
    struct Case {
        const char* name;
        const AnimationSystem::DetailView& view;
        Vector3 at;
        int interval;
    };
    const Case cases[] = {
        {"straight ahead, near", view, {0, 0, 20}, 1},
        {"straight ahead, beyond full detail", view, {0, 0, 80}, 2},
        {"on the top edge with its margin", view, {0, 10 * t + 3, 10}, 1},
        {"just above it", view, {0, 10 * t + 3.01f, 10}, 4},
        {"on the side edge with its margin", view, {10 * t * 0.5625f + 3, 0, 10}, 1},
        {"just beside it", view, {10 * t * 0.5625f + 3.01f, 0, 10}, 4},
        {"behind the eye within the margin", view, {0, 0, -2}, 1},
        {"behind the eye", view, {0, 0, -4}, 4},
        {"far behind, on the view's line", view, {0, 0, -200}, 4},
        {"ahead of a turned view", turned, {20, 0, 0}, 1},
        {"what was ahead, beside a turned view", turned, {0, 0, 20}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnimationSystem::PoseInterval(c.view, c.at), c.interval) << c.name;
}

// Each fighter is played twice, seen through the view and with no view at all: the blows (frame and hand
// position), the root motion and the states are the same, and the bones never lag the full update by more
// than the interval.
TEST(AnimationDetail, AFighterAtAnyDistanceActsExactlyAsWithFullDetail) {
    struct Case {
        const char* name;
        Vector3 at;
        int interval;
    };
    const Case cases[] = {
        {"near in the picture", {0, 0, 20}, 1},
        {"far in the picture", {0, 0, 100}, 2},
        {"behind the camera", {0, 0, -40}, 4},
        {"beside the picture", {200, 0, 20}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fighter seen(c.at, View()), full(c.at, std::nullopt);
        std::deque<std::array<float, 4>> recent{full.Arm()};  // the full update's arm, latest first
        int lagging = 0;
        for (int frame = 1; frame <= 120; ++frame) {
            const size_t blows = full.recorder->samples.size();
            seen.Frame(frame);
            full.Frame(frame);
            ASSERT_EQ(AnimationSystem::PoseInterval(View(), seen.body->transform()->position()), c.interval)
                << "the walk keeps it where it started, frame " << frame;
            recent.push_front(full.Arm());
            if (recent.size() > static_cast<size_t>(c.interval)) recent.pop_back();
            const bool blow = full.recorder->samples.size() > blows;
            if (blow) {
                EXPECT_EQ(seen.Arm(), full.Arm()) << "posed in full as its blow lands, frame " << frame;
            }
            bool matches = false;
            for (const auto& arm : recent)
                matches = matches || arm == seen.Arm();
            EXPECT_TRUE(matches) << "lags by more than " << c.interval - 1 << " frames at frame " << frame;
            if (seen.Arm() != full.Arm()) ++lagging;
            EXPECT_EQ(Floats(seen.body->transform()->position()), Floats(full.body->transform()->position()))
                << "root motion, frame " << frame;
            EXPECT_EQ(Floats(seen.body->transform()->rotation()), Floats(full.body->transform()->rotation()));
            EXPECT_EQ(seen.animator->GetCurrentAnimatorStateInfo(0).fullPathHash,
                      full.animator->GetCurrentAnimatorStateInfo(0).fullPathHash);
            EXPECT_EQ(seen.animator->IsInTransition(0), full.animator->IsInTransition(0));
        }
        EXPECT_GT(full.recorder->samples.size(), 8u) << "the beat lands blows";
        EXPECT_EQ(seen.recorder->samples, full.recorder->samples);
        std::cout << c.name << ": " << lagging << " frames behind\n";
        if (c.interval == 1) {
            EXPECT_EQ(lagging, 0);
        } else {
            EXPECT_GT(lagging, 20) << "frames between poses keep the last pose";
        }
    }
}

TEST(AnimationDetail, AFighterComingIntoThePictureIsPosedEveryFrameFromThen) {
    Fighter seen({200, 0, 20}, View()), full({200, 0, 20}, std::nullopt);
    for (int frame = 1; frame <= 60; ++frame) {
        if (frame == 30)
            for (Fighter* f : {&seen, &full})
                f->body->transform()->SetPosition({0, 0, 20});
        seen.Frame(frame);
        full.Frame(frame);
        if (frame >= 30) {
            EXPECT_EQ(seen.Arm(), full.Arm()) << "frame " << frame;
        }
    }
    EXPECT_EQ(seen.recorder->samples, full.recorder->samples);
}

// A new body (a new skin) hung under a fighter out of the picture is bound and posed at the fighter's next
// pose, however many frames it skips.
TEST(AnimationDetail, ABodyReplacedOutOfThePictureIsPosedAtItsNextTurn) {
    World world;
    AnimationSystem::For(world).SetDetailViewSource([] { return std::optional(View()); });
    auto controller = std::make_shared<AnimatorController>("Hold");
    auto raise = std::make_shared<AnimationClip>("Raise", 1.0f, true);
    raise->Key("LeftUpperArm", 0.0f, {90, 0, 0}).Key("LeftUpperArm", 1.0f, {90, 0, 0});
    controller->AddLayer("Base Layer").AddState("Raise", raise);
    GameObject* fighter = world.CreateGameObject("Fighter");
    fighter->transform()->SetPosition({0, 0, -100});
    GameObject* body = world.CreateGameObject("Body", fighter->transform());
    body->AddComponent<Skeleton>();
    fighter->AddComponent<Animator>(controller);
    world.Step(0.0f);
    world.Destroy(body);
    world.Step(kFrame);  // the old body goes at the end of this frame
    GameObject* newBody = world.CreateGameObject("Body", fighter->transform());
    const Transform* arm = newBody->AddComponent<Skeleton>()->FindBone("LeftUpperArm");
    for (int frame = 0; frame < 4; ++frame)
        world.Step(kFrame);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), arm->localRotation()), 90.0f, 0.01f);
}

// Four bodies out of the picture, each posed every fourth frame: one a frame, not all four on one frame.
TEST(AnimationDetail, BodiesOfOneIntervalTakeTurns) {
    World world;
    auto wave = std::make_shared<AnimationClip>("Wave", 1.0f, true);
    wave->SetInterpolation(KeyInterpolation::Linear)
        .Key("LeftUpperArm", 0.0f, {0, 0, 0})
        .Key("LeftUpperArm", 1.0f, {80, 0, 0});  // a rise: no two poses of a pass alike
    auto controller = std::make_shared<AnimatorController>("Wave");
    controller->AddLayer("Base Layer").AddState("Wave", wave);
    AnimationSystem::For(world).SetDetailViewSource([] { return std::optional(View()); });
    std::vector<Transform*> arms;
    for (int i = 0; i < 4; ++i) {
        GameObject* body = world.CreateGameObject("Body");
        body->transform()->SetPosition({0, 0, -100.0f - 10.0f * static_cast<float>(i)});
        arms.push_back(body->AddComponent<Skeleton>()->FindBone("LeftUpperArm"));
        body->AddComponent<Animator>(controller);
    }
    world.Step(0.0f);
    std::vector<std::array<float, 4>> before(arms.size());
    std::vector<int> posed(arms.size(), 0);
    for (int frame = 0; frame < 16; ++frame) {
        for (size_t i = 0; i < arms.size(); ++i)
            before[i] = Floats(arms[i]->localRotation());
        world.Step(kFrame);
        int now = 0;
        for (size_t i = 0; i < arms.size(); ++i)
            if (Floats(arms[i]->localRotation()) != before[i]) {
                ++now;
                ++posed[i];
            }
        EXPECT_EQ(now, 1) << "frame " << frame;
    }
    for (int n : posed)
        EXPECT_EQ(n, 4);
}

}  // namespace
