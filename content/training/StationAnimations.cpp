#include "content/training/StationAnimations.h"

#include <string>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"

namespace StationAnimations {

namespace {

// A damped sway of the pivot about its x axis: out to `first` degrees and back in smaller swings.
std::shared_ptr<AnimationClip> Sway(const char* name, const char* pivot, float first, float length) {
    auto clip = std::make_shared<AnimationClip>(name, length, false);
    const float swings[] = {0.0f, first, -first * 0.45f, first * 0.2f, -first * 0.08f, 0.0f};
    const int keys = static_cast<int>(std::size(swings));
    for (int k = 0; k < keys; ++k) {
        // The first swing is quick (the blow), the rest settle.
        const float t = k == 0 ? 0.0f : length * (0.12f + 0.88f * static_cast<float>(k - 1) / (keys - 2));
        clip->Key(pivot, t, {swings[k], 0, 0});
    }
    return clip;
}

std::shared_ptr<AnimationClip> Rest(const char* pivot) {
    auto clip = std::make_shared<AnimationClip>("Idle", 1.0f, true);
    clip->Key(pivot, 0.0f, {0, 0, 0});
    clip->Key(pivot, 1.0f, {0, 0, 0});
    return clip;
}

std::shared_ptr<AnimatorController> Target(const char* name, const char* pivot, float swing, float length) {
    auto c = std::make_shared<AnimatorController>(name);
    c->AddParameter("Hit", AnimatorControllerParameterType::Trigger);
    AnimatorControllerLayer& base = c->AddLayer("Base Layer");
    base.AddState("Idle", Rest(pivot));
    AnimatorState& hit = base.AddState("Hit", Sway("Hit", pivot, swing, length));
    base.defaultState = "Idle";
    AnimatorStateTransition& struck = base.AddAnyStateTransition("Hit");
    struck.AddCondition(AnimatorConditionMode::If, 0.0f, "Hit");
    struck.canTransitionToSelf = true;
    struck.duration = 0.05f;
    AnimatorStateTransition& settle = hit.AddTransition("Idle");
    settle.hasExitTime = true;
    settle.exitTime = 1.0f;
    settle.duration = 0.1f;
    c->Resolve();
    return c;
}

}  // namespace

std::shared_ptr<AnimatorController> Bag() {
    // Punched from the front (+z), the bag swings back (positive x tips its bottom towards -z).
    static std::shared_ptr<AnimatorController> shared = Target("PunchingBag", kBagPivot, 16.0f, 1.1f);
    return shared;
}

std::shared_ptr<AnimatorController> Dummy() {
    static std::shared_ptr<AnimatorController> shared = Target("TrainingDummy", kDummyPivot, -9.0f, 0.8f);
    return shared;
}

}  // namespace StationAnimations
