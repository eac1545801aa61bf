// Cost of one post-update step of the tween system with 1000 live tweens (endless yoyo loops, so the
// population stays constant).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/runtime/World.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace {

constexpr int kTweens = 1000;

// Calls PostUpdate directly, not World::Step, so only the tween system is timed. No step runs to
// advance the clock, hence both deltas are set by hand to a 60th of a second.
void StepSystem(benchmark::State& state, World& world) {
    TweenSystem& system = TweenSystem::Of(world);
    world.time.deltaTime = 1.0f / 60.0f;
    world.time.unscaledDeltaTime = 1.0f / 60.0f;
    for (auto _ : state)
        system.PostUpdate(world);
    state.SetItemsProcessed(state.iterations() * kTweens);
}

void BM_StepFloatTweens(benchmark::State& state) {
    World world(1);
    // Tween::To is given no world, so this one has to be current before the tweens are made.
    world.MakeCurrent();
    // Sized once and never resized: the lambdas below hold references to the elements, which a
    // reallocation would leave dangling.
    std::vector<float> values(kTweens);
    for (float& v : values) {
        Tween::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 2.0f).SetLoops(-1, LoopType::Yoyo);
    }
    StepSystem(state, world);
}
BENCHMARK(BM_StepFloatTweens);

void BM_StepTransformTweens(benchmark::State& state) {
    World world(1);
    world.MakeCurrent();
    for (int i = 0; i < kTweens; ++i) {
        // One object per tween, so no two tweens write the same transform.
        Transform* t = world.CreateGameObject("bench")->transform();
        Tween::ToLocalPosition(t, Vector3(0, 1, 0), 1.5f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
    }
    StepSystem(state, world);
}
BENCHMARK(BM_StepTransformTweens);

void BM_StepShakes(benchmark::State& state) {
    World world(1);
    world.MakeCurrent();
    for (int i = 0; i < kTweens; ++i) {
        Transform* t = world.CreateGameObject("bench")->transform();
        // Endless like the others; a shake that ended would shrink the population during the run.
        Tween::ShakePosition(t, 0.5f, 1.0f, 20).SetLoops(-1);
    }
    StepSystem(state, world);
}
BENCHMARK(BM_StepShakes);

void BM_StepSequences(benchmark::State& state) {
    World world(1);
    world.MakeCurrent();
    // 500 sequences of two scale tweens each: 1000 tweens.
    for (int i = 0; i < kTweens / 2; ++i) {
        Transform* t = world.CreateGameObject("bench")->transform();
        // One loop lasts 0.1 + 0.1 + 0.3 = 0.5 s, about 30 steps, and in roughly 18 of them the
        // sequence sits in its interval with no scale to move.
        Sequence::Create()
            .Append(Tween::ToScale(t, 1.1f, 0.1f))
            .Append(Tween::ToScale(t, 1.0f, 0.1f))
            .AppendInterval(0.3f)
            .SetLoops(-1);
    }
    StepSystem(state, world);
}
BENCHMARK(BM_StepSequences);

}  // namespace
