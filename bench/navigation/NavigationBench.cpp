// Navigation costs on an arena-sized map: building its mesh, loading it from the cache, one path query,
// and a crowd step for 128 and 256 agents.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "platform/navigation/LoadedNavMesh.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/runtime/World.h"
#include "tests/ScratchFolder.h"

namespace {

// The floor's top face lies exactly at this height, and the other boxes are placed relative to it,
// so the random points drawn at this height start on the floor plane.
constexpr float kArenaHeight = 10000.0f;
constexpr float kArenaSize = 1200.0f;  // spawn rings of 200 to 300+ units fit inside

// Agents a character wide (radius 20, 100 tall), voxels a quarter of the radius.
NavMeshBuildSettings ArenaSettings() {
    NavMeshBuildSettings s;
    s.agentRadius = 20.0f;
    s.agentHeight = 100.0f;
    s.agentClimb = 20.0f;
    s.cellSize = 5.0f;
    s.cellHeight = 2.0f;
    s.tileSize = 64;
    s.minRegionArea = 400.0f;
    s.mergeRegionArea = 4000.0f;
    return s;
}

// A linear congruential step: the multiplication wraps modulo 2^32, which is well defined for
// unsigned integers. The low eight bits are dropped because the low bits of such a generator
// repeat after short periods.
uint32_t Next(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}
// Uses 16 bits of the draw, so both ends can occur: 0 gives lo and 65535 gives hi.
float Uniform(uint32_t& state, float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(Next(state) & 0xFFFF) / 65535.0f;
}

// A floor with pillars, low walls and a stepped platform: the kind of clutter an arena map has.
NavMeshSourceGeometry ArenaGeometry() {
    NavMeshSourceGeometry g;
    const float y = kArenaHeight;
    // The box is given by centre and full size: 10 thick and centred 5 below y, it has its top at
    // y.
    g.AddBox(Vector3(0, y - 5, 0), Vector3(kArenaSize, 10, kArenaSize));
    // The fixed seed gives the same sequence on each call, so separate benchmarks measure the same
    // map.
    uint32_t rng = 7;
    for (int i = 0; i < 36; ++i) {
        // A 6 by 6 grid, 200 apart, with up to 40 of jitter: i = 8 is column 2, row 1, so about
        // (-100, -300). Neighbouring centres stay at least 120 apart and pillars are at most 70
        // wide, which leaves a gap of 50 or more for agents 40 wide.
        const float x = -500.0f + (i % 6) * 200.0f + Uniform(rng, -40, 40);
        const float z = -500.0f + (i / 6) * 200.0f + Uniform(rng, -40, 40);
        // Only the four middle cells, at 100 from each axis before jitter, can meet this test. A
        // skipped pillar draws no size, so changing the limit also shifts the random numbers
        // behind everything placed after it.
        if (std::abs(x) < 120 && std::abs(z) < 120) continue;  // keep the centre open
        g.AddBox(Vector3(x, y + 100, z), Vector3(Uniform(rng, 30, 70), 200, Uniform(rng, 30, 70)));
    }
    for (int i = 0; i < 8; ++i) {
        const float x = Uniform(rng, -450, 450), z = Uniform(rng, -450, 450);
        const bool alongX = (i & 1) != 0;
        g.AddBox(Vector3(x, y + 60, z), alongX ? Vector3(200, 120, 20) : Vector3(20, 120, 200));
    }
    // Steps of 15 up to a platform 60 high.
    for (int k = 0; k < 4; ++k)
        g.AddBox(Vector3(0, y + 7.5f + 15 * k, 0), Vector3(200 - 30 * k, 15, 200 - 30 * k));
    // Surroundings every map has: a rim wall.
    for (int side = 0; side < 4; ++side) {
        const float o = kArenaSize * 0.5f;
        const Vector3 c = side == 0   ? Vector3(o, y + 50, 0)
                          : side == 1 ? Vector3(-o, y + 50, 0)
                          : side == 2 ? Vector3(0, y + 50, o)
                                      : Vector3(0, y + 50, -o);
        // Sides 0 and 1 stand at the x ends and so run along z; the other two run along x. Each
        // wall is centred on the floor's edge, with half its thickness inside.
        g.AddBox(c, side < 2 ? Vector3(20, 100, kArenaSize) : Vector3(kArenaSize, 100, 20));
    }
    return g;
}

NavMeshSurface* AddArena(World& world) {
    GameObject* root = world.CreateGameObject("Arena");
    // The object stays inactive until settings and geometry are in place, so the surface is
    // activated fully configured.
    root->SetActive(false);
    auto* s = root->AddComponent<NavMeshSurface>();
    s->settings = ArenaSettings();
    s->collectColliders = false;
    s->AddSourceGeometry(ArenaGeometry());
    root->SetActive(true);
    s->hasNavMesh();  // builds now, outside the timed part
    return s;
}

// Snaps a random point to the mesh, so AddArena must have run on this world first. The draw stops
// at 560, short of the rim walls at 600, but may land inside a pillar, which is why the sampled
// position is returned and not the point itself.
Vector3 RandomWalkable(World& world, uint32_t& rng) {
    NavMeshHit hit;
    const Vector3 p(Uniform(rng, -560, 560), kArenaHeight, Uniform(rng, -560, 560));
    NavMesh::SamplePosition(world, p, hit, NavMesh::Unlimited, NavMesh::AllAreas);
    return hit.position;
}

// Argument: worker threads (0: one per core, at most 8).
void BM_BuildArenaMesh(benchmark::State& state) {
    // Geometry and settings are prepared once, so the loop times only the build and the creation
    // of the loaded mesh.
    const NavMeshSourceGeometry g = ArenaGeometry();
    const NavMeshBuildSettings s = ArenaSettings();
    int tiles = 0, polygons = 0;
    for (auto _ : state) {
        NavMeshData data = NavMeshBuilder::Build(g, s, "Arena", static_cast<int>(state.range(0)));
        auto mesh = LoadedNavMesh::Create(data, s, "Arena");
        // Create can return null, and the counters then show 0. The input is the same in each
        // pass, so the values of the last one stand for all.
        tiles = mesh ? mesh->tileCount() : 0;
        polygons = mesh ? mesh->polygonCount() : 0;
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["tiles"] = tiles;
    state.counters["polygons"] = polygons;
    state.counters["triangles"] = g.TriangleCount();
}
// Measured by wall clock, because the main thread's CPU time would leave out work done on worker
// threads.
BENCHMARK(BM_BuildArenaMesh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadCachedArenaMesh(benchmark::State& state) {
    const NavMeshSourceGeometry g = ArenaGeometry();
    const NavMeshBuildSettings s = ArenaSettings();
    // Built and saved once before timing starts; the loop only reads the file back.
    const NavMeshData built = NavMeshBuilder::Build(g, s, "Arena");
    const ScratchFolder scratch("brawnix-bench-navmesh");
    const std::filesystem::path file = scratch.path / "arena.navmesh";
    built.Save(file);
    for (auto _ : state) {
        // What a cache hit costs a surface: hash the geometry, read the file, hand the tiles to Detour.
        const uint64_t key = NavMeshBuilder::Key(g, s);
        auto data = NavMeshData::Load(file, key);
        auto mesh = data ? LoadedNavMesh::Create(*data, s, "Arena") : nullptr;
        // SkipWithError does not leave the loop body, so the lines after it still run and must
        // cope with a null mesh.
        if (!mesh) state.SkipWithError("cache did not load");
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_LoadCachedArenaMesh)->Unit(benchmark::kMillisecond);

void BM_PathQueryOnArena(benchmark::State& state) {
    World world;
    AddArena(world);
    uint32_t rng = 11;
    std::vector<std::pair<Vector3, Vector3>> pairs;
    // The end points are snapped to the mesh beforehand, so the timed loop holds path queries and
    // no sampling.
    for (int i = 0; i < 256; ++i)
        pairs.emplace_back(RandomWalkable(world, rng), RandomWalkable(world, rng));
    NavMeshPath path;
    size_t i = 0;
    double corners = 0;
    for (auto _ : state) {
        // Wraps round the 256 pairs: iteration 256 takes pair 0 again.
        const auto& [a, b] = pairs[i++ % pairs.size()];
        NavMesh::CalculatePath(world, a, b, NavMesh::AllAreas, path);
        corners += static_cast<double>(path.corners.size());
        benchmark::DoNotOptimize(path.corners.data());
    }
    // The sum over all queries is divided by the iteration count, giving the average number of
    // corners in a path.
    state.counters["corners"] = benchmark::Counter(corners, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PathQueryOnArena)->Unit(benchmark::kMicrosecond);

// One crowd step with every agent walking; arrivals are sent on untimed, so the crowd stays busy.
void BM_CrowdStepOnArena(benchmark::State& state) {
    World world;
    AddArena(world);
    NavigationSystem& nav = NavigationSystem::Of(world);
    uint32_t rng = 5;
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = world.CreateGameObject("Bot");
        go->transform()->SetPosition(RandomWalkable(world, rng));
        auto* a = go->AddComponent<NavMeshAgent>();
        // Radius and height match the agent size the mesh is built for in ArenaSettings.
        a->radius = 20.0f;
        a->height = 100.0f;
        a->speed = 150.0f;
        a->acceleration = 600.0f;
        a->angularSpeed = 720.0f;
        a->stoppingDistance = 60.0f;
        a->SetDestination(RandomWalkable(world, rng));
        agents.push_back(a);
    }
    int step = 0;
    for (auto _ : state) {
        nav.Step(0.02f);
        // Pausing the timer has a cost of its own, so idle agents are looked for only every tenth
        // step, which is 0.2 simulated seconds.
        if (++step % 10 == 0) {
            state.PauseTiming();
            // A velocity of exactly zero counts as arrived, so an agent that stands still for
            // another reason gets a new destination too.
            for (NavMeshAgent* a : agents)
                if (a->velocity().sqrMagnitude() == 0.0f) a->SetDestination(RandomWalkable(world, rng));
            state.ResumeTiming();
        }
    }
    state.counters["moving"] = nav.movingAgentCount();
}
BENCHMARK(BM_CrowdStepOnArena)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
