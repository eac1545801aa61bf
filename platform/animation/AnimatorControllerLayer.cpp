/*
 * Fills a layer with states and any-state transitions and finds states by hash. Names are hashed
 * once, when a state is added, and lookups by name hash their argument and compare integers.
 */
#include "platform/animation/AnimatorControllerLayer.h"

#include "platform/animation/AnimatorHash.h"

AnimatorState& AnimatorControllerLayer::AddState(std::string stateName,
                                                 std::shared_ptr<const AnimationClip> clip, float speed) {
    AnimatorState& s = states.emplace_back();
    s.nameHash = AnimatorStringToHash(stateName);
    // Uses the layer's name as it is now, so the layer must be named before its states are added.
    s.fullPathHash = AnimatorStringToHash(name + "." + stateName);
    s.name = std::move(stateName);
    s.motion = std::move(clip);
    s.speed = speed;
    return s;
}

AnimatorStateTransition& AnimatorControllerLayer::AddAnyStateTransition(std::string destination) {
    AnimatorStateTransition& t = anyStateTransitions.emplace_back();
    t.destinationState = std::move(destination);
    return t;
}

int AnimatorControllerLayer::FindStateIndex(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorControllerLayer::FindStateIndex(std::string_view stateName) const {
    return FindStateIndex(AnimatorStringToHash(stateName));
}

// Gives -1 only for a layer without states; an unset or unknown default falls back to index 0.
int AnimatorControllerLayer::DefaultStateIndex() const {
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    int i = FindStateIndex(defaultState);
    return i < 0 ? 0 : i;
}
