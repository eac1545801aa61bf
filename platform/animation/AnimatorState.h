#pragma once
// A named state of a layer: the clip it plays, its speed, its outgoing transitions and behaviours.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorStateTransition.h"
#include "platform/animation/StateMachineBehaviour.h"

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;
    // May be null: the state holds the pose it was entered with and lasts one second per pass.
    std::shared_ptr<const AnimationClip> motion;
    float speed = 1.0f;
    // When set, a float parameter multiplying `speed`.
    std::string speedParameter;
    int speedParameterIndex = -1;  // resolved by AnimatorController::Resolve
    // Stable references: adding a transition never moves the others.
    std::deque<AnimatorStateTransition> transitions;
    std::vector<std::function<std::unique_ptr<StateMachineBehaviour>()>> behaviours;

    AnimatorStateTransition& AddTransition(std::string destination) {
        transitions.push_back(AnimatorStateTransition{});
        transitions.back().destinationState = std::move(destination);
        return transitions.back();
    }
    template <class T, class... Args>
    AnimatorState& AddBehaviour(Args... args) {
        behaviours.push_back([=] { return std::unique_ptr<StateMachineBehaviour>(new T(args...)); });
        return *this;
    }
};
