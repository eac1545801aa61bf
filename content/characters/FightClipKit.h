#pragma once
// What the fight's and the bosses' animation states are made of alike: clips, the guard pose every
// punch and cast starts from and returns to, the way back to "None" and the cast that goes on into a hold.
//
// Poses are local Euler angles of the T-posed skeleton (left arm along -x, right along +x). For an arm,
// z lowers it (+ on the left, - on the right) and y swings it forward (+ left, - right); for a forearm,
// z bends the elbow up (- left, + right). Positive x swings a hanging leg back and leans the spine forward.
#include <memory>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorControllerLayer.h"

namespace FightClipKit {

using Clip = std::shared_ptr<AnimationClip>;

inline constexpr float kHipsHeight = 1.0f;  // rest height of the hips, metres in the model

Clip Make(const char* name, float length, bool loop = false);
// Fists up before the chin, knees soft.
void Guard(AnimationClip& c, float t);
// Back to "None" at `exitTime` of the state, in a tenth of a second.
AnimatorStateTransition& Back(AnimatorState& state, float exitTime = 0.9f);
// A cast that goes on into its hold while "isUsingSkill" is set, and back to "None" without it.
void Held(AnimatorControllerLayer& layer, Clip cast, Clip hold);

}  // namespace FightClipKit
