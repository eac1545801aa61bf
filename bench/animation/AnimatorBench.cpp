// Cost of animating a crowd of characters: every bone of the humanoid keyed, two layers, cross-fades
// running on a part of them.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/animation/Animator.h"
#include "platform/animation/Skeleton.h"
#include "platform/runtime/World.h"

namespace {

// Four keys a quarter second apart swing each bone from side to side: with swing 40, x runs -40,
// 40, -40, 40 while y climbs 0, 5, 10, 15.
std::shared_ptr<AnimationClip> FullBodyClip(const char* name, float swing) {
    auto clip = std::make_shared<AnimationClip>(name, 1.0f, true);
    for (const auto& bone : Skeleton::HumanoidBones())
        for (int k = 0; k < 4; ++k)
            clip->Key(bone.name, k * 0.25f, {swing * (k % 2 ? 1.0f : -1.0f), 5.0f * k, 0});
    clip->Event(0.5f, "Step", "Left").RootMotion(1.0f, {0, 0, 2});
    return clip;
}

std::shared_ptr<AnimatorController> CharacterController() {
    auto c = std::make_shared<AnimatorController>("Character");
    c->AddParameter("Speed", AnimatorControllerParameterType::Float);
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Idle", FullBodyClip("Idle", 5.0f));
    base.AddState("Run", FullBodyClip("Run", 40.0f));
    // The indices follow the order of the AddState calls above: 0 is Idle, 1 is Run. The benchmark
    // sets Speed to 1 or 0, either side of the 0.5 threshold, so each change of value asks for a
    // transition.
    base.states[0].AddTransition("Run").AddCondition(AnimatorConditionMode::Greater, 0.5f, "Speed");
    base.states[1].AddTransition("Idle").AddCondition(AnimatorConditionMode::Less, 0.5f, "Speed");
    auto& upper = c->AddLayer("Upper", 0.5f);
    auto wave = std::make_shared<AnimationClip>("Wave", 1.0f, true);
    wave->Key("RightUpperArm", 0, {0, 0, 0}).Key("RightUpperArm", 0.5f, {0, 0, 120});
    upper.AddState("Wave", wave);
    return c;
}

// All the animators are given one controller, and Speed is set on each animator by itself.
void BM_AnimateCharacters(benchmark::State& state) {
    World world;
    auto controller = CharacterController();
    const int count = static_cast<int>(state.range(0));
    std::vector<Animator*> animators;
    for (int i = 0; i < count; ++i) {
        GameObject* go = world.CreateGameObject("c");
        go->AddComponent<Skeleton>();
        animators.push_back(go->AddComponent<Animator>(controller));
    }
    // One step before the timed loop keeps the first frame's work out of the measurement.
    world.Step(1.0f / 60.0f);
    int frame = 0;
    // With n = frame / 30, group n % 4 gets its turn: frame 30 sets characters 1, 5, 9 and so on
    // to Speed 1, and frame 150 (n = 5) sets the same ones back to 0. Each group thus flips every
    // 120 frames.
    for (auto _ : state) {
        // A quarter of the crowd changes pace every half second, so fades are always running somewhere.
        if (++frame % 30 == 0)
            for (int i = (frame / 30) % 4; i < count; i += 4)
                animators[static_cast<size_t>(i)]->SetFloat("Speed", (frame / 30) % 8 < 4 ? 1.0f : 0.0f);
        world.Step(1.0f / 60.0f);
    }
    // Counts one item per character per frame, so the rates at 50 and 200 characters can be
    // compared directly.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AnimateCharacters)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
