#include "content/characters/CharacterAnimations.h"

#include "combat/ResetActionFlag.h"
#include "content/characters/BossAnimations.h"
#include "content/characters/FightAnimations.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"

namespace CharacterAnimations {

namespace {
using Mode = AnimatorConditionMode;

// Between idle and walking, and between walking and running, on the damped "Speed".
constexpr float kWalkFrom = 0.1f;
constexpr float kRunFrom = 0.75f;
constexpr float kLocomotionFade = 0.2f;  // seconds

// Arms hang from the T-pose of the skeleton.
constexpr float kArmDown = 75.0f;

std::shared_ptr<AnimationClip> Idle() {
    auto clip = std::make_shared<AnimationClip>("Idle", 2.0f, true);
    clip->Pose(
        0.0f,
        {{"LeftUpperArm", {0, 0, kArmDown}}, {"RightUpperArm", {0, 0, -kArmDown}}, {"Chest", {0, 0, 0}}});
    clip->Pose(1.0f, {{"LeftUpperArm", {0, 0, kArmDown - 4}},
                      {"RightUpperArm", {0, 0, -kArmDown + 4}},
                      {"Chest", {-3, 0, 0}}});
    clip->Pose(
        2.0f,
        {{"LeftUpperArm", {0, 0, kArmDown}}, {"RightUpperArm", {0, 0, -kArmDown}}, {"Chest", {0, 0, 0}}});
    return clip;
}

// A stride cycle: each arm swings against the leg on its side; `swing` in degrees (positive x swings a
// hanging limb backwards). A foot lands at each end of the swing: a "FootStep" event each.
std::shared_ptr<AnimationClip> Stride(const char* name, float length, float swing, float elbow, float lean) {
    auto clip = std::make_shared<AnimationClip>(name, length, true);
    for (int k = 0; k <= 2; ++k) {
        const float t = length * 0.5f * static_cast<float>(k);
        const float s = (k == 1) ? -swing : swing;  // + left leg back
        clip->Pose(t, {{"LeftUpperLeg", {s, 0, 0}},
                       {"RightUpperLeg", {-s, 0, 0}},
                       {"LeftLowerLeg", {s > 0 ? swing * 0.8f : 0.0f, 0, 0}},
                       {"RightLowerLeg", {s < 0 ? swing * 0.8f : 0.0f, 0, 0}},
                       {"LeftUpperArm", {-s, 0, kArmDown}},
                       {"RightUpperArm", {s, 0, -kArmDown}},
                       {"LeftLowerArm", {0, elbow, 0}},
                       {"RightLowerArm", {0, -elbow, 0}},
                       {"Spine", {lean, 0, 0}}});
    }
    clip->Event(0.0f, "FootStep", "Right");
    clip->Event(length * 0.5f, "FootStep", "Left");
    return clip;
}

std::shared_ptr<AnimationClip> Dash() {
    auto clip = std::make_shared<AnimationClip>("Dash", 0.4f, false);
    clip->Pose(
        0.0f,
        {{"Spine", {0, 0, 0}}, {"LeftUpperArm", {0, 0, kArmDown}}, {"RightUpperArm", {0, 0, -kArmDown}}});
    clip->Pose(0.1f, {{"Spine", {30, 0, 0}},
                      {"LeftUpperArm", {40, 0, kArmDown}},
                      {"RightUpperArm", {40, 0, -kArmDown}},
                      {"LeftUpperLeg", {-30, 0, 0}},
                      {"RightUpperLeg", {20, 0, 0}}});
    clip->Pose(0.4f, {{"Spine", {10, 0, 0}},
                      {"LeftUpperArm", {10, 0, kArmDown}},
                      {"RightUpperArm", {10, 0, -kArmDown}},
                      {"LeftUpperLeg", {0, 0, 0}},
                      {"RightUpperLeg", {0, 0, 0}}});
    return clip;
}

// Training. Each clip calls "Train" at every beat (with the striking hand for punches) and runs at the
// float "TrainSpeed" (1 without taps, 5 while tapping); times below are in beats.
constexpr float kBeat = kTrainingBeatSeconds;
struct Arm {
    Vector3 upper, lower;
};
// Fists up by the chin, elbows in.
constexpr Arm kGuardLeft{{-50, 0, 70}, {0, 125, 0}};
constexpr Arm kGuardRight{{-50, 0, -70}, {0, -125, 0}};
constexpr Arm kJabLeft{{0, 84, 4}, {0, 6, 0}};
constexpr Arm kJabRight{{0, -84, -4}, {0, -6, 0}};

void ArmsPose(AnimationClip& clip, float t, Arm left, Arm right, float twist) {
    clip.Pose(t, {{"LeftUpperArm", left.upper},
                  {"LeftLowerArm", left.lower},
                  {"RightUpperArm", right.upper},
                  {"RightLowerArm", right.lower},
                  {"Chest", {0, twist, 0}},
                  {"Spine", {6, 0, 0}},
                  {"LeftUpperLeg", {-12, 0, 0}},
                  {"RightUpperLeg", {12, 0, 0}}});
}

// Punching the bag: a left jab, a breath, a right cross.
std::shared_ptr<AnimationClip> ArmsTraining() {
    auto clip = std::make_shared<AnimationClip>("Arms", 2.0f * kBeat, true);
    ArmsPose(*clip, 0.0f, kGuardLeft, kGuardRight, 0);
    ArmsPose(*clip, 0.18f * kBeat, kGuardLeft, kGuardRight, -6);
    ArmsPose(*clip, 0.32f * kBeat, kJabLeft, kGuardRight, 20);
    ArmsPose(*clip, 0.62f * kBeat, kGuardLeft, kGuardRight, 0);
    ArmsPose(*clip, 1.18f * kBeat, kGuardLeft, kGuardRight, 6);
    ArmsPose(*clip, 1.32f * kBeat, kGuardLeft, kJabRight, -20);
    ArmsPose(*clip, 1.62f * kBeat, kGuardLeft, kGuardRight, 0);
    ArmsPose(*clip, 2.0f * kBeat, kGuardLeft, kGuardRight, 0);
    clip->Event(0.32f * kBeat, "Train", "LeftHand");
    clip->Event(1.32f * kBeat, "Train", "RightHand");
    return clip;
}

void MagicPose(AnimationClip& clip, float t, Vector3 rightUpper, Vector3 rightLower, float twist) {
    clip.Pose(t, {{"RightUpperArm", rightUpper},
                  {"RightLowerArm", rightLower},
                  {"LeftUpperArm", {-40, 0, 55}},
                  {"LeftLowerArm", {0, 85, 0}},
                  {"Chest", {0, twist, 0}},
                  {"Spine", {4, 0, 0}},
                  {"LeftUpperLeg", {-14, 0, 0}},
                  {"RightUpperLeg", {14, 0, 0}}});
}

// A throwing cast: the right hand winds up over the shoulder and flings the orb at the dummy.
std::shared_ptr<AnimationClip> MagicTraining() {
    auto clip = std::make_shared<AnimationClip>("Magic", kBeat, true);
    MagicPose(*clip, 0.0f, {-40, 0, 50}, {0, -70, 0}, 10);
    MagicPose(*clip, 0.3f * kBeat, {-55, 0, 60}, {0, -95, 0}, 22);
    MagicPose(*clip, 0.45f * kBeat, {0, -86, 12}, {0, -5, 0}, -22);
    MagicPose(*clip, 0.65f * kBeat, {0, -80, -15}, {0, -10, 0}, -16);
    MagicPose(*clip, 1.0f * kBeat, {-40, 0, 50}, {0, -70, 0}, 10);
    clip->Event(0.45f * kBeat, "Train", "RightHand");
    return clip;
}

void BodyPose(AnimationClip& clip, float t, bool up) {
    const Vector3 leftUpper = up ? Vector3{0, 0, -78} : Vector3{-25, 0, 50};
    const Vector3 leftLower = up ? Vector3{0, 8, 0} : Vector3{0, 140, 0};
    clip.Pose(t, {{"LeftUpperArm", leftUpper},
                  {"LeftLowerArm", leftLower},
                  {"RightUpperArm", {leftUpper.x, -leftUpper.y, -leftUpper.z}},
                  {"RightLowerArm", {leftLower.x, -leftLower.y, -leftLower.z}},
                  {"Spine", {up ? 0.0f : 4.0f, 0, 0}},
                  {"LeftUpperLeg", {up ? 0.0f : -12.0f, 0, 0}},
                  {"RightUpperLeg", {up ? 0.0f : -12.0f, 0, 0}},
                  {"LeftLowerLeg", {up ? 0.0f : 20.0f, 0, 0}},
                  {"RightLowerLeg", {up ? 0.0f : 20.0f, 0, 0}}});
}

// Lifting the station's barbell: from the shoulders to straight arms overhead and down again.
std::shared_ptr<AnimationClip> BodyTraining() {
    auto clip = std::make_shared<AnimationClip>("Body", kBeat, true);
    BodyPose(*clip, 0.0f, false);
    BodyPose(*clip, 0.45f * kBeat, true);
    BodyPose(*clip, 0.55f * kBeat, true);
    BodyPose(*clip, 1.0f * kBeat, false);
    clip->Event(0.45f * kBeat, "Train", "RightHand");
    return clip;
}

// A training state loops until the training ends (the walk out plays "None"); its speed follows
// "TrainSpeed".
void AddTraining(AnimatorControllerLayer& layer, std::shared_ptr<AnimationClip> clip) {
    layer.AddState(clip->name(), clip).speedParameter = "TrainSpeed";
}

AnimatorStateTransition& To(AnimatorState& from, const char* to) {
    AnimatorStateTransition& t = from.AddTransition(to);
    t.duration = kLocomotionFade;
    t.hasFixedDuration = true;
    return t;
}

// An action plays once and hands back to "None" near its end.
void AddAction(AnimatorControllerLayer& layer, std::shared_ptr<AnimationClip> clip) {
    AnimatorState& s = layer.AddState(clip->name(), clip);
    AnimatorStateTransition& back = s.AddTransition("None");
    back.hasExitTime = true;
    back.exitTime = 0.9f;
    back.duration = 0.1f;
    back.hasFixedDuration = true;
}
}  // namespace

std::shared_ptr<AnimatorController> Controller() {
    static std::shared_ptr<AnimatorController> shared;
    if (shared) return shared;
    auto c = std::make_shared<AnimatorController>("Character");
    c->AddParameter("Speed", AnimatorControllerParameterType::Float);
    c->AddParameter("isUsingSkill", AnimatorControllerParameterType::Bool);
    c->AddParameter("TrainSpeed", AnimatorControllerParameterType::Float).defaultFloat = 1.0f;
    AnimatorControllerLayer& base = c->AddLayer("Base Layer");

    AnimatorState& idle = base.AddState("Idle", Idle());
    AnimatorState& walk = base.AddState("Walk", Stride("Walk", 1.0f, 25.0f, 10.0f, 3.0f));
    AnimatorState& run = base.AddState("Run", Stride("Run", 0.6f, 45.0f, 60.0f, 12.0f));
    // No clip: holds the pose it is entered with for the instant before locomotion takes over.
    AnimatorState& none = base.AddState("None", nullptr);
    none.AddBehaviour<ResetActionFlag>();
    base.defaultState = "Idle";

    To(idle, "Walk").AddCondition(Mode::Greater, kWalkFrom, "Speed");
    To(walk, "Idle").AddCondition(Mode::Less, kWalkFrom, "Speed");
    To(walk, "Run").AddCondition(Mode::Greater, kRunFrom, "Speed");
    To(run, "Walk")
        .AddCondition(Mode::Less, kRunFrom, "Speed")
        .AddCondition(Mode::Greater, kWalkFrom, "Speed");
    To(run, "Idle").AddCondition(Mode::Less, kWalkFrom, "Speed");
    To(none, "Idle").AddCondition(Mode::Less, kWalkFrom, "Speed");
    To(none, "Walk")
        .AddCondition(Mode::Greater, kWalkFrom, "Speed")
        .AddCondition(Mode::Less, kRunFrom, "Speed");
    To(none, "Run").AddCondition(Mode::Greater, kRunFrom, "Speed");

    AddAction(base, Dash());
    AddTraining(base, ArmsTraining());
    AddTraining(base, MagicTraining());
    AddTraining(base, BodyTraining());
    FightAnimations::Add(base);
    BossAnimations::Add(base);
    c->Resolve();
    shared = c;
    return shared;
}

}  // namespace CharacterAnimations
