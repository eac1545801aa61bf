// Cost of one frame of a world, with components whose per-frame step does nothing.
#include <benchmark/benchmark.h>

#include "platform/runtime/World.h"

namespace {

// Update gives the world one virtual call per object and frame; DoNotOptimize makes the compiler
// treat the object as used, so the body is not empty.
struct Idle : Component {
    void Update() override { benchmark::DoNotOptimize(this); }
};

void BM_WorldFrame(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        world.CreateGameObject("o")->AddComponent<Idle>();
    // One step runs untimed, so work done only on the first frame of the new components stays out
    // of the result.
    world.Step(1.0f / 60.0f);
    for (auto _ : state)
        world.Step(1.0f / 60.0f);
    // The rate counts objects, not steps: with Arg(2000) each iteration adds 2000 items.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_WorldFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Objects shaped like the fighters of an arena: one component steps each frame, one follows up late, and
// most only hold data or react to events.
struct Follower : Component {
    void LateUpdate() override { benchmark::DoNotOptimize(this); }
};
// Overrides no frame method, so it shows what a component that only holds data adds to a frame.
struct Stats : Component {
    int hp = 100;
};
struct Reactor : Component {
    int hits = 0;
    void OnEnable() override { hits = 0; }
};

// Each object carries six components but only two per-frame overrides: 2000 objects make 12000
// components and 4000 calls a frame.
void BM_WorldFrameMixed(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject* go = world.CreateGameObject("o");
        go->AddComponent<Idle>();
        go->AddComponent<Follower>();
        go->AddComponent<Stats>();
        go->AddComponent<Reactor>();
        go->AddComponent<Stats>();
        go->AddComponent<Reactor>();
    }
    world.Step(1.0f / 60.0f);
    for (auto _ : state)
        world.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_WorldFrameMixed)->Arg(2000)->Unit(benchmark::kMicrosecond);

struct Spinner : Component {
    int n = 0;
    // Never finishes. The await hands control back after each increment; without it the loop would
    // never leave the step that resumed it.
    Routine Spin() {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    }
};

void BM_WorldFrameWithRoutines(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* s = world.CreateGameObject("o")->AddComponent<Spinner>();
        s->StartCoroutine(s->Spin());
    }
    for (auto _ : state)
        world.Step(1.0f / 60.0f);
}
BENCHMARK(BM_WorldFrameWithRoutines)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
