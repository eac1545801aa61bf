/*
 * Keys poses into clips and wires animator states and their transitions for the code that
 * assembles a layer. Held names each state after its clip, so those names must be unique within
 * the layer.
 */
#include "content/characters/FightClipKit.h"

namespace FightClipKit {

Clip Make(const char* name, float length, bool loop) {
    return std::make_shared<AnimationClip>(name, length, loop);
}

void Guard(AnimationClip& c, float t) {
    c.Pose(t, {{"LeftUpperArm", {0, 60, 50}},
               {"LeftLowerArm", {0, 0, -115}},
               {"RightUpperArm", {0, -60, -50}},
               {"RightLowerArm", {0, 0, 115}},
               {"Spine", {8, 0, 0}},
               {"Head", {-5, 0, 0}},
               {"LeftUpperLeg", {-18, 0, 0}},
               {"LeftLowerLeg", {14, 0, 0}},
               {"RightUpperLeg", {12, 0, 0}},
               {"RightLowerLeg", {16, 0, 0}}});
    // The hips go 0.04 below rest, to 0.96, to suit the bent legs keyed above.
    c.Key("Hips", t, {0, 0, 0}, {0, kHipsHeight - 0.04f, 0});
}

// The transition is returned so that a caller can add conditions, as Held does.
AnimatorStateTransition& Back(AnimatorState& state, float exitTime) {
    AnimatorStateTransition& back = state.AddTransition("None");
    back.hasExitTime = true;
    back.exitTime = exitTime;
    back.duration = 0.1f;
    back.hasFixedDuration = true;
    return back;
}

void Held(AnimatorControllerLayer& layer, Clip cast, Clip hold) {
    AnimatorState& c = layer.AddState(cast->name(), cast);
    AnimatorStateTransition& on = c.AddTransition(hold->name());
    on.hasExitTime = true;
    on.exitTime = 1.0f;
    on.duration = 0.05f;
    // This condition and the one on the way back are opposites, so when the cast ends exactly one
    // of the two transitions is open.
    on.AddCondition(AnimatorConditionMode::If, 0.0f, "isUsingSkill");
    Back(c, 1.0f).AddCondition(AnimatorConditionMode::IfNot, 0.0f, "isUsingSkill");
    AnimatorState& h = layer.AddState(hold->name(), hold);
    AnimatorStateTransition& off = h.AddTransition("None");
    off.duration = 0.15f;
    off.hasFixedDuration = true;
    off.AddCondition(AnimatorConditionMode::IfNot, 0.0f, "isUsingSkill");
}

}  // namespace FightClipKit
