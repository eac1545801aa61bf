#pragma once
// A move from one state (or from any state) to `destinationState` when every condition holds and, with
// `hasExitTime`, once the source's normalised time has reached `exitTime`. While a layer is in a
// transition it does not start another one on its own; CrossFade and Play always may.
#include <string>
#include <vector>

#include "platform/animation/AnimatorCondition.h"

struct AnimatorStateTransition {
    std::string destinationState;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    // Normalised time of the source. Below 1 on a looping source it applies on every pass.
    float exitTime = 1.0f;
    // Seconds with hasFixedDuration, else a fraction of the source state's length.
    float duration = 0.25f;
    bool hasFixedDuration = true;
    float offset = 0.0f;  // normalised start time of the destination
    // Any-state transitions only: may restart the state that is already playing.
    bool canTransitionToSelf = false;
    int destinationIndex = -1;  // resolved by AnimatorController::Resolve

    AnimatorStateTransition& AddCondition(AnimatorConditionMode mode, float threshold,
                                          std::string parameter) {
        conditions.push_back(AnimatorCondition{mode, std::move(parameter), threshold, -1});
        return *this;
    }
};
