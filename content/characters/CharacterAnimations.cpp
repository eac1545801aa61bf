#include "content/characters/CharacterAnimations.h"

#include "combat/ResetActionFlag.h"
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
// hanging limb backwards).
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
    c->Resolve();
    shared = c;
    return shared;
}

}  // namespace CharacterAnimations
