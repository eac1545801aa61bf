#pragma once
// Logic attached to a state of a controller. Each animator gets its own instances, made from the
// factories the state holds, so behaviours may keep per-character fields.
#include "platform/animation/AnimatorStateInfo.h"

class Animator;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    // When the state starts playing: at the start of the transition into it, or at once for Play.
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                              int /*layerIndex*/) {}
    // When the state stops contributing: at the end of the transition out of it.
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                             int /*layerIndex*/) {}
};
