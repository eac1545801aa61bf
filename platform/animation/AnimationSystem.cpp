#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/runtime/World.h"

AnimationSystem& AnimationSystem::For(World& world) {
    if (auto* s = world.GetSystem<AnimationSystem>()) return *s;
    return world.AddSystem<AnimationSystem>();
}

void AnimationSystem::PostUpdate(World& world) {
    const float scaled = world.time.frameDeltaTime;
    const float unscaled = std::min(world.time.unscaledDeltaTime, world.time.maximumDeltaTime);
    iterating = true;
    // By index: an event may create animators (appended, updated this pass) or disable some (nulled).
    for (size_t i = 0; i < animators.size(); ++i) {
        Animator* a = animators[i];
        if (!a) continue;
        float dt = a->updateMode == Animator::UpdateMode::UnscaledTime ? unscaled : scaled;
        world.Guard(a->gameObject(), "animator", [&] { a->Advance(dt); });
    }
    iterating = false;
    if (holes) {
        animators.erase(std::remove(animators.begin(), animators.end(), nullptr), animators.end());
        holes = false;
    }
}

void AnimationSystem::Register(Animator* animator) {
    if (std::find(animators.begin(), animators.end(), animator) == animators.end())
        animators.push_back(animator);
}

void AnimationSystem::Unregister(Animator* animator) {
    auto it = std::find(animators.begin(), animators.end(), animator);
    if (it == animators.end()) return;
    if (iterating) {
        *it = nullptr;
        holes = true;
    } else {
        animators.erase(it);
    }
}

size_t AnimationSystem::animatorCount() const {
    return static_cast<size_t>(
        std::count_if(animators.begin(), animators.end(), [](Animator* a) { return a; }));
}
