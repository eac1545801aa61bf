#pragma once
// One layer of a controller: its states and any-state transitions. Layers above the first override the
// bones their clips animate, by the layer's weight.
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/animation/AnimatorState.h"

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1.0f;  // the first layer always weighs 1
    std::string defaultState;    // empty: the first state added
    std::deque<AnimatorState> states;
    std::deque<AnimatorStateTransition> anyStateTransitions;  // tested before the current state's own

    AnimatorState& AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip,
                            float speed = 1.0f);
    AnimatorStateTransition& AddAnyStateTransition(std::string destination);
    // -1 when absent. Accepts the short name hash or the "<layer>.<state>" hash.
    int FindStateIndex(int hash) const;
    int FindStateIndex(std::string_view stateName) const;
    int DefaultStateIndex() const;
};
