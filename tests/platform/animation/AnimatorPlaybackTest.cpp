/*
 * Drives an animator through fades, jumps, layer weights and exit times, then compares its
 * reported state with the angle of a real bone. A test adds its states first and then starts the
 * animator; requests such as Play or CrossFade are carried out by the next world step, so a step
 * of zero seconds applies one without moving time on. Clips that hold one arm angle turn blend
 * weight into degrees: between 0 and 90, a reading of 45 means half way. Frames without a step
 * length advances 0.0625 s per frame.
 */
#include <ostream>
#include "AnimationFixture.h"
#include "platform/runtime/Log.h"

namespace {

// Filled by position in the suite's value list, so the order of the fields must match the
// initialisers there.
struct FadeCase {
    const char* label;
    bool fixed;
    float duration;    // as passed to the call
    float clipLength;  // of the state being left
    float seconds;     // how long the fade must take
};

// GoogleTest finds this overload by argument type and prints the label in a failure instead of the
// raw bytes of the struct.
void PrintTo(const FadeCase& c, std::ostream* os) {
    *os << c.label;
}

// Takes its parameter through WithParamInterface because AnimationTest already derives from
// testing::Test, and TestWithParam would bring in a second copy of that base.
class CrossFadeTiming : public AnimationTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(CrossFadeTiming, WeightIsZeroAtStartHalfWayAtHalfAndWholeAtEnd) {
    const FadeCase& c = GetParam();
    base.AddState("Low", Hold("Low", 0.0f, c.clipLength));
    base.AddState("High", Hold("High", 90.0f));
    Animator* a = Start();

    // CrossFade reads its duration as a fraction of the length of the state being left: 0.25 of a
    // 2 s clip is 0.5 s. CrossFadeInFixedTime reads seconds directly, so both cases must end in
    // the same 0.5 s fade.
    if (c.fixed)
        a->CrossFadeInFixedTime("High", c.duration);
    else
        a->CrossFade("High", c.duration);
    // Carries out the request at weight zero: the transition exists, yet the arm still shows the
    // pose of Low.
    world.Step(0.0f);
    ASSERT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Low"));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("High"));
    EXPECT_FLOAT_EQ(a->GetAnimatorTransitionInfo(0).duration, c.seconds);
    EXPECT_NEAR(ArmAngle(), 0.0f, 0.01f);

    // Four steps of 0.5 / 8 = 0.0625 s make 0.25 s, half the fade. The step is a binary fraction,
    // so the sum has no rounding and the eighth step lands exactly on the end.
    Frames(4, c.seconds / 8);
    EXPECT_NEAR(a->GetAnimatorTransitionInfo(0).normalizedTime, 0.5f, 1e-4f);
    EXPECT_NEAR(ArmAngle(), 45.0f, 0.05f);

    Frames(4, c.seconds / 8);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("High"));
    EXPECT_NEAR(ArmAngle(), 90.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Animator, CrossFadeTiming,
                         ::testing::Values(FadeCase{"NormalisedBySourceLength", false, 0.25f, 2.0f, 0.5f},
                                           FadeCase{"FixedSeconds", true, 0.5f, 2.0f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.label); });

// The fade lasts 0.25 of a one second clip, which is four steps of 0.0625 s. A request that
// restarted the running fade would hold it near its beginning for all eight steps; the requests
// made after arrival must not open a new transition either.
TEST_F(AnimationTest, CrossFadeAskedEveryFrameStillCompletes) {
    base.AddState("Low", Hold("Low", 0.0f));
    base.AddState("High", Hold("High", 90.0f));
    Animator* a = Start();
    for (int i = 0; i < 8; ++i) {
        a->CrossFade("High", 0.25f);
        world.Step(0.0625f);
    }
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("High"));
    EXPECT_NEAR(ArmAngle(), 90.0f, 0.01f);
}

TEST_F(AnimationTest, InterruptedFadeStartsFromThePoseItHadReached) {
    base.AddState("Low", Hold("Low", 0.0f));
    base.AddState("High", Hold("High", 90.0f));
    base.AddState("Side", Hold("Side", 0.0f));
    Animator* a = Start();
    a->CrossFadeInFixedTime("High", 0.5f);
    Frames(4);  // half way: 45 degrees
    // At this moment the arm is at 45 degrees, a pose that belongs to neither Low (0) nor High
    // (90). A fade starting from either state would make the arm jump on the next step.
    a->CrossFadeInFixedTime("Side", 0.5f);
    world.Step(0.0f);
    EXPECT_NEAR(ArmAngle(), 45.0f, 0.05f);
    Frames(4);
    // Half of the second fade has passed, so the captured 45 degrees are blended half way to
    // Side's 0, giving 22.5.
    EXPECT_NEAR(ArmAngle(), 22.5f, 0.05f);
    Frames(4);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Side"));
    EXPECT_NEAR(ArmAngle(), 0.0f, 0.01f);
}

TEST_F(AnimationTest, PlayJumpsToANormalisedTime) {
    auto raise = std::make_shared<AnimationClip>("Raise", 2.0f, false);
    raise->SetInterpolation(KeyInterpolation::Linear)
        .Key("LeftUpperArm", 0, {0, 0, 0})
        .Key("LeftUpperArm", 2, {80, 0, 0});
    base.AddState("Idle", Hold("Idle", 0.0f));
    base.AddState("Raise", raise);
    Animator* a = Start();

    // The third argument is a fraction of the clip: 0.5 of 2 s is the 1 s mark, where the key from
    // 0 to 80 degrees reads 40.
    a->Play("Raise", 0, 0.5f);
    world.Step(0.0f);
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Raise"));
    // A state answers to its bare name and to the name prefixed with its layer.
    EXPECT_TRUE(info.IsName("Base Layer.Raise"));
    EXPECT_FALSE(info.IsName("Idle"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    EXPECT_NEAR(ArmAngle(), 40.0f, 0.05f);

    // Half a second is a quarter of the 2 s clip, so the normalised time goes from 0.5 to 0.75.
    Frames(4, 0.125f);  // half a second more
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
    // Without a time, Play keeps the playing state where it is.
    a->Play("Raise");
    world.Step(0.0f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
    // A finished clip holds its last pose; its normalised time keeps counting.
    Frames(8, 0.125f);
    // One more second adds 0.5 to 0.75. The count passes 1 because it is not clamped, while the
    // pose stays at the last key.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f);
    EXPECT_NEAR(ArmAngle(), 80.0f, 0.05f);
}

TEST_F(AnimationTest, UnknownStateIsLoggedOnceAndIgnored) {
    base.AddState("Idle", Hold("Idle", 0.0f));
    Animator* a = Start();
    // The capture has to exist before the bad requests, or their message would not be counted.
    Log::Capture log;
    a->Play("Nope");
    a->CrossFade("Nope", 0.2f);
    world.Step(0.1f);
    // Play and CrossFade both name the missing state, yet a single line is expected for the two.
    EXPECT_EQ(log.Count("no state 'Nope'"), 1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimationTest, SpeedScalesPlaybackAndDisablingFreezesUntilEnabled) {
    base.AddState("Idle", Hold("Idle", 0.0f));
    base.AddState("Raise", Hold("Raise", 60.0f));
    Animator* a = Start();
    a->speed = 2.0f;
    // Half a second at double speed is one second of clip time, one whole length of the held clip.
    Frames(4, 0.125f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);

    // A request made while switched off is carried out once it is on again.
    a->SetEnabled(false);
    a->Play("Raise");
    // Time passes for the world but not for the disabled animator: state and normalised time must
    // read as they did before.
    Frames(4, 0.125f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    a->SetEnabled(true);
    world.Step(0.0f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Raise"));
    EXPECT_NEAR(ArmAngle(), 60.0f, 0.01f);
}

TEST_F(AnimationTest, UpperLayerOverridesOnlyItsBonesByItsWeight) {
    auto legs = std::make_shared<AnimationClip>("Legs", 1.0f, true);
    legs->Pose(0, {{"LeftUpperLeg", {30, 0, 0}}, {"LeftUpperArm", {10, 0, 0}}});
    base.AddState("Walk", legs);
    // The layer has index 1, after the base layer at 0, and starts at half weight.
    AnimatorControllerLayer& upper = controller->AddLayer("Upper", 0.5f);
    upper.AddState("Wave", Hold("Wave", 90.0f));
    Animator* a = Start();
    Transform* leg = skeleton->FindBone("LeftUpperLeg");
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), leg->localRotation()), 30.0f, 0.01f);
    // The base layer puts the arm at 10 degrees and the upper one at 90, so half weight gives 10 +
    // 0.5 * 80 = 50. The leg has no key in Wave and keeps its 30 degrees at either weight.
    EXPECT_NEAR(ArmAngle(), 50.0f, 0.05f);
    a->SetLayerWeight(1, 1.0f);
    world.Step(0.0f);
    EXPECT_NEAR(ArmAngle(), 90.0f, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), leg->localRotation()), 30.0f, 0.01f);
}

}  // namespace

namespace {

TEST_F(AnimationTest, ExitTimeInsideALoopWaitsForTheNextPass) {
    controller->AddParameter("Wave", AnimatorControllerParameterType::Bool);
    base.AddState("Idle", Hold("Idle", 0.0f));
    base.AddState("Wave", Hold("Wave", 90.0f));
    // Idle was added first, so it is states[0]. The condition and the exit time must both hold
    // before the transition is taken.
    auto& t = base.states[0].AddTransition("Wave").AddCondition(AnimatorConditionMode::If, 0, "Wave");
    t.hasExitTime = true;
    t.exitTime = 0.5f;
    // With no blend time the state changes in the very step that reaches the exit time, which lets
    // the checks below pin it to one frame.
    t.duration = 0.0f;
    Animator* a = Start();
    Frames(10);  // 0.625 s: past this pass's exit time
    a->SetBool("Wave", true);
    // The clip is one second long, so its exit point comes round at 0.5 s, 1.5 s and so on. The
    // bool was set at 0.625 s, after the first of these, and must wait for the second.
    Frames(13);  // 1.4375 s
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    Frames(1);  // 1.5 s
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Wave"));
}

}  // namespace

namespace {

// Builds its own character instead of calling Start(): the animator sits on the parent and the
// skeleton on a child that can be swapped.
TEST_F(AnimationTest, BonesOfABodyModelAreFoundAgainAfterTheBodyIsReplaced) {
    base.AddState("Raise", Hold("Raise", 90.0f));
    GameObject* fighter = world.CreateGameObject("Fighter");
    GameObject* body = world.CreateGameObject("Body", fighter->transform());
    body->AddComponent<Skeleton>();
    fighter->AddComponent<Animator>(controller);
    world.Step(0.0f);
    auto armAngle = [](GameObject* b) {
        return Quaternion::Angle(Quaternion::identity(),
                                 b->GetComponent<Skeleton>()->FindBone("LeftUpperArm")->localRotation());
    };
    EXPECT_NEAR(armAngle(body), 90.0f, 0.01f);

    world.Destroy(body);
    GameObject* newBody = world.CreateGameObject("Body", fighter->transform());
    newBody->AddComponent<Skeleton>();
    Frames(2);
    // The replacement has the same bone names but new transforms. Its arm reaches 90 degrees only
    // if the animator looks the bones up again and stops writing to those of the destroyed body.
    EXPECT_NEAR(armAngle(newBody), 90.0f, 0.01f);
}

}  // namespace
