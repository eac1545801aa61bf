// Query and spawn costs of the physics module on arena-sized scenes.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/World.h"

namespace {

// An arena: a floor, walls, 40 crates and `fighters` characters with controllers and body colliders.
std::unique_ptr<World> Arena(int fighters) {
    auto world = std::make_unique<World>(7);
    // Physics::OverlapBox is later called without a world argument, so this world has to be the
    // current one.
    world->MakeCurrent();
    auto box = [&](Vector3 at, Vector3 size, int layer) {
        GameObject* go = world->CreateGameObject("Box");
        go->transform()->SetPosition(at);
        go->SetLayer(layer);
        go->AddComponent<BoxCollider>()->size = size;
    };
    // One thick and centred at -0.5, the floor has its top at 0; the unit crates centred at 0.5
    // therefore rest on it.
    box({0, -0.5f, 0}, {100, 1, 100}, Layers::Ground);
    for (int i = 0; i < 4; ++i) {
        // Even i gives the walls across x and odd i those across z, with the sign changing at 2:
        // +x, +z, -x, -z.
        const float s = i < 2 ? 1.0f : -1.0f;
        if (i % 2 == 0)
            box({50 * s, 2, 0}, {1, 4, 100}, Layers::Default);
        else
            box({0, 2, 50 * s}, {100, 4, 1}, Layers::Default);
    }
    Random& r = world->random;
    // Positions within 45 keep the crates clear of the walls, whose inner faces are at 49.5.
    for (int i = 0; i < 40; ++i)
        box({r.Range(-45.0f, 45.0f), 0.5f, r.Range(-45.0f, 45.0f)}, {1, 1, 1}, Layers::Default);
    for (int i = 0; i < fighters; ++i) {
        GameObject* go = world->CreateGameObject("Fighter");
        go->SetLayer(Layers::Character);
        go->transform()->SetPosition({r.Range(-40.0f, 40.0f), 0.1f, r.Range(-40.0f, 40.0f)});
        go->AddComponent<CharacterController>()->center = {0, 1, 0};
        GameObject* body = world->CreateGameObject("Body", go->transform());
        // The body collider has a layer of its own, so a query masked to Character does not pick
        // it up.
        body->SetLayer(Layers::Skin);
        body->AddComponent<CapsuleCollider>()->center = {0, 1, 0};
    }
    // One step before returning, so the arena's own first step is not charged to the timed loops.
    world->Step(world->time.fixedDeltaTime);
    return world;
}

// 200 hit boxes (2 x 2 x 3, turned to random headings) at random fighters' fronts, against "Character".
void BM_OrientedBoxOverlap200(benchmark::State& state) {
    auto world = Arena(static_cast<int>(state.range(0)));
    Random& r = world->random;
    struct Query {
        Vector3 center;
        Quaternion facing;
    };
    std::vector<Query> queries;
    for (int i = 0; i < 200; ++i) {
        const Quaternion facing = Quaternion::Euler(0, r.Range(0.0f, 360.0f), 0);
        const Vector3 at{r.Range(-40.0f, 40.0f), 1.0f, r.Range(-40.0f, 40.0f)};
        // The box is 3 deep, so moving its centre 1.5 forward puts its rear face at the drawn
        // point. The points are random places on the floor, not the positions of actual fighters.
        queries.push_back({at + facing * Vector3(0, 0, 1.5f), facing});
    }
    const LayerMask mask = LayerMask::Of(Layers::Character);
    size_t found = 0;
    for (auto _ : state) {
        // OverlapBox takes half extents, so these are half of 2 x 2 x 3.
        for (const Query& q : queries)
            found += Physics::OverlapBox(q.center, {1, 1, 1.5f}, q.facing, mask).size();
        benchmark::DoNotOptimize(found);
    }
    // The sum runs over all iterations, so the quotient is the number of hits in one pass of 200
    // queries.
    state.counters["hits/iter"] = benchmark::Counter(static_cast<double>(found) / state.iterations());
}
BENCHMARK(BM_OrientedBoxOverlap200)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

// 500 colliders (boxes, spheres, capsules; a fifth with rigid bodies) added to a live arena, then the
// first physics step that pairs them.
void BM_Spawn500Colliders(benchmark::State& state) {
    // Argument 0 times only the creation of the objects; 1 adds the first step, so the difference
    // between them is what that step costs.
    const bool withStep = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration gets a fresh arena, as colliders left from the previous one would make
        // later passes slower.
        auto world = Arena(16);
        Random& r = world->random;
        state.ResumeTiming();
        for (int i = 0; i < 500; ++i) {
            GameObject* go = world->CreateGameObject("Spawned");
            go->transform()->SetPosition(
                {r.Range(-45.0f, 45.0f), r.Range(0.5f, 5.0f), r.Range(-45.0f, 45.0f)});
            // Gives 167 boxes, 167 spheres and 166 capsules.
            switch (i % 3) {
                case 0:
                    go->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
                    break;
                case 1:
                    go->AddComponent<SphereCollider>()->radius = 0.3f;
                    break;
                default:
                    go->AddComponent<CapsuleCollider>()->height = 1.0f;
                    break;
            }
            // That makes 100 bodies. Since 5 and 3 share no factor, they are spread over all three
            // shapes.
            if (i % 5 == 0) go->AddComponent<Rigidbody>();
        }
        if (withStep) world->Step(world->time.fixedDeltaTime);
        state.PauseTiming();
        // Destroyed here while the timer is paused; left to the end of the loop body, the teardown
        // would be timed.
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Spawn500Colliders)->ArgName("withFirstStep")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One fixed step of an arena whose fighters walk, with 100 bodies falling and settling.
void BM_ArenaFixedStep(benchmark::State& state) {
    auto world = Arena(64);
    Random& r = world->random;
    for (int i = 0; i < 100; ++i) {
        GameObject* go = world->CreateGameObject("Crate");
        go->transform()->SetPosition({r.Range(-40.0f, 40.0f), r.Range(1.0f, 4.0f), r.Range(-40.0f, 40.0f)});
        go->AddComponent<BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
        go->AddComponent<Rigidbody>();
    }
    // Collected once, which holds because the loop neither adds nor destroys controllers.
    auto controllers = world->FindObjectsOfType<CharacterController>();
    int frame = 0;
    for (auto _ : state) {
        // The direction turns every 60 iterations: 60 moves of 0.05 carry a fighter up to 3 units
        // one way and then back, so the crowd does not drift into a wall. The downward part of the
        // move presses them to the floor.
        const float s = (frame++ / 60) % 2 == 0 ? 0.05f : -0.05f;
        for (CharacterController* cc : controllers)
            cc->Move({s, -0.05f, 0});
        world->Step(world->time.fixedDeltaTime);
    }
}
BENCHMARK(BM_ArenaFixedStep)->Unit(benchmark::kMicrosecond);

}  // namespace
