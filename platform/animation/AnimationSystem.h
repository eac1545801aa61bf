#pragma once
// Advances every enabled Animator of a world once a frame, in the post-update step (after Update,
// routines and delayed calls, before LateUpdate), so LateUpdate sees this frame's poses.
#include <cstddef>
#include <vector>

#include "platform/runtime/WorldSystem.h"

class Animator;

class AnimationSystem : public WorldSystem {
public:
    // The world's system, added on first use.
    static AnimationSystem& For(World& world);

    void PostUpdate(World& world) override;

    void Register(Animator* animator);
    void Unregister(Animator* animator);
    size_t animatorCount() const;

private:
    std::vector<Animator*> animators;  // null slots are removed after the pass that made them
    bool iterating = false;
    bool holes = false;
};
