#include "content/crowd/CrowdAnimations.h"

#include "content/characters/CharacterAnimations.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"

namespace CrowdAnimations {

namespace {
// Arms hang from the skeleton's T-pose, as in the characters' own clips.
constexpr float kArmDown = 75.0f;

// Both forearms lift the weights to the shoulders and lower them again.
std::shared_ptr<AnimationClip> Bicep() {
    auto clip = std::make_shared<AnimationClip>("Bicep", 1.6f, true);
    for (float t : {0.0f, 1.6f})
        clip->Pose(t, {{"LeftUpperArm", {0, 0, kArmDown}},
                       {"RightUpperArm", {0, 0, -kArmDown}},
                       {"LeftLowerArm", {0, 15, 0}},
                       {"RightLowerArm", {0, -15, 0}},
                       {"Chest", {0, 0, 0}}});
    clip->Pose(0.8f, {{"LeftUpperArm", {0, 0, kArmDown}},
                      {"RightUpperArm", {0, 0, -kArmDown}},
                      {"LeftLowerArm", {0, 130, 0}},
                      {"RightLowerArm", {0, -130, 0}},
                      {"Chest", {-4, 0, 0}}});
    return clip;
}

// The characters' own walk cycle; null if their graph ever drops it (the state then holds its pose).
std::shared_ptr<const AnimationClip> SharedWalk() {
    const auto characters = CharacterAnimations::Controller();
    const AnimatorControllerLayer& base = characters->layer(0);
    const int walk = base.FindStateIndex("Walk");
    return walk >= 0 ? base.states[static_cast<size_t>(walk)].motion : nullptr;
}
}  // namespace

std::shared_ptr<AnimatorController> Controller() {
    static std::shared_ptr<AnimatorController> shared;
    if (shared) return shared;
    auto c = std::make_shared<AnimatorController>("Crowd");
    c->AddParameter("Speed", AnimatorControllerParameterType::Float);
    c->AddParameter("Move", AnimatorControllerParameterType::Trigger);
    AnimatorControllerLayer& base = c->AddLayer("Base Layer");

    base.AddState("Movement", SharedWalk());
    AnimatorState& bicep = base.AddState("Bicep", Bicep());
    base.defaultState = "Movement";

    AnimatorStateTransition& back = bicep.AddTransition("Movement");
    back.AddCondition(AnimatorConditionMode::If, 0.0f, "Move");
    back.duration = 0.25f;
    back.hasFixedDuration = true;
    c->Resolve();
    shared = c;
    return shared;
}

}  // namespace CrowdAnimations
