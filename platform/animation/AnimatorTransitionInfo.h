#pragma once
// Progress of a layer's running transition.
struct AnimatorTransitionInfo {
    int destinationHash = 0;      // short name hash of the destination state; 0 when not in transition
    float normalizedTime = 0.0f;  // 0 at the start, 1 when the destination has taken over
    float duration = 0.0f;        // seconds
};
