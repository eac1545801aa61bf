/*
 * Checks how surfaces build their meshes, answer queries side by side, go away, and come back from
 * a cache. Most queries name no surface and get the nearest point among those in the world, so the
 * tests tell surfaces apart by height, near 0 or near 10000. The cache tests open several worlds
 * in turn over one scratch folder and ask each surface whether its last build was loaded or made
 * anew. The remaining tests cover empty geometry, geometry added later, and the hash of the source
 * triangles.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "NavTestScene.h"
#include "platform/runtime/Log.h"
#include "tests/ScratchFolder.h"

using namespace navtest;

namespace {

// The hub on the ground and an arena map far above it, as the game places them.
class TwoSurfaces : public ::testing::Test {
protected:
    TwoSurfaces() {
        hub = AddSurface(world, "Hub", Room(0.0f, 30.0f, 8.0f));
        arena = AddSurface(world, "Arena", Room(10000.0f, 20.0f));
    }
    Vector3 Sample(Vector3 p) {
        NavMeshHit hit;
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
        // After a miss the test is marked as failed but still goes on with the position in `hit`.
        EXPECT_TRUE(NavMesh::SamplePosition(p, hit, NavMesh::Unlimited, NavMesh::AllAreas));
        return hit.position;
    }
    World world;
    // Both objects belong to the world, so a pointer is of no use once its surface has been
    // destroyed.
    NavMeshSurface* hub;
    NavMeshSurface* arena;
};

TEST_F(TwoSurfaces, EachAnswersForItsOwnHeight) {
    EXPECT_NEAR(Sample(Vector3(2, 3, 2)).y, 0.0f, 0.15f);
    // 10 below the arena but 9990 above the hub, so the arena is nearer; the next line asks from
    // above it.
    EXPECT_NEAR(Sample(Vector3(2, 9990, 2)).y, 10000.0f, 0.15f);
    EXPECT_NEAR(Sample(Vector3(2, 12000, 2)).y, 10000.0f, 0.15f);
    // A far sample well beside the arena still finds the arena: it is nearer than the hub.
    const Vector3 side = Sample(Vector3(300, 10000, 0));
    EXPECT_NEAR(side.y, 10000.0f, 0.15f);
    // The arena is 20 wide, so its floor ends at x = 10 and its walkable part about 0.5 before
    // that.
    EXPECT_NEAR(side.x, 9.5f, 0.6f);

    // The hub's wall shapes hub paths; the arena has none, so its path is straight.
    NavMeshPath hubPath, arenaPath;
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(0, 0, -5), Vector3(0, 0, 5), NavMesh::AllAreas, hubPath));
    ASSERT_TRUE(
        NavMesh::CalculatePath(Vector3(0, 10000, -5), Vector3(0, 10000, 5), NavMesh::AllAreas, arenaPath));
    EXPECT_EQ(hubPath.status, NavMeshPathStatus::PathComplete);
    EXPECT_EQ(arenaPath.status, NavMeshPathStatus::PathComplete);
    EXPECT_GT(hubPath.corners.size(), 2u);
    // Two corners are just the start and the end, which means a straight line.
    EXPECT_EQ(arenaPath.corners.size(), 2u);
    for (Vector3 c : hubPath.corners)
        EXPECT_NEAR(c.y, 0.0f, 0.15f);
    for (Vector3 c : arenaPath.corners)
        EXPECT_NEAR(c.y, 10000.0f, 0.15f);
}

TEST_F(TwoSurfaces, AgentsOnEachSurfaceWalkIndependently) {
    NavMeshAgent* low = AddAgent(world, Vector3(-10, 0, -10));
    NavMeshAgent* high = AddAgent(world, Vector3(-5, 10000, -5));
    ASSERT_TRUE(low->SetDestination(Vector3(10, 0, 10)));
    ASSERT_TRUE(high->SetDestination(Vector3(5, 10000, 5)));
    // One run of steps moves both agents. The low one has to go round the hub's wall, as its
    // straight line passes through the origin.
    world.StepSeconds(12.0f);
    EXPECT_LE(FlatDistance(low->transform()->position(), Vector3(10, 0, 10)), 0.6f);
    EXPECT_LE(FlatDistance(high->transform()->position(), Vector3(5, 10000, 5)), 0.6f);
    EXPECT_NEAR(low->transform()->position().y, 0.0f, 0.15f);
    EXPECT_NEAR(high->transform()->position().y, 10000.0f, 0.15f);
}

TEST_F(TwoSurfaces, DisablingOrDestroyingASurfaceRemovesIt) {
    NavMeshAgent* rider = AddAgent(world, Vector3(0, 10000, 0));
    ASSERT_TRUE(rider->isOnNavMesh());
    ASSERT_TRUE(rider->SetDestination(Vector3(8, 10000, 8)));
    world.StepSeconds(0.5f);
    // The rider has to be moving here, or the zero velocity after disabling would prove nothing.
    ASSERT_GT(rider->velocity().magnitude(), 0.0f);
    arena->SetEnabled(false);
    world.StepSeconds(0.5f);
    EXPECT_EQ(rider->velocity(), Vector3::zero());
    EXPECT_FALSE(rider->hasPath());
    EXPECT_FALSE(arena->hasNavMesh());
    EXPECT_NEAR(Sample(Vector3(2, 9990, 2)).y, 0.0f, 0.15f) << "only the hub is left";
    // The unlimited query above falls back to the hub, but the agent does not: it stays off the
    // mesh and refuses destinations.
    EXPECT_FALSE(rider->isOnNavMesh());
    EXPECT_FALSE(rider->SetDestination(Vector3(3, 10000, 3)));

    // Enabled again, the same geometry comes from the memory cache.
    arena->SetEnabled(true);
    EXPECT_NEAR(Sample(Vector3(2, 9990, 2)).y, 10000.0f, 0.15f);
    EXPECT_TRUE(arena->lastBuildFromCache());

    world.Destroy(arena->gameObject());
    // The surface is only expected to be gone after a step has followed Destroy.
    world.Step(0.02f);
    EXPECT_NEAR(Sample(Vector3(2, 9990, 2)).y, 0.0f, 0.15f);
    EXPECT_EQ(NavigationSystem::Of(world).surfaceCount(), 1);

    // Switched off through its object this time, not the component. With no surface left, even an
    // unlimited search fails.
    hub->gameObject()->SetActive(false);
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 0, 0), hit, NavMesh::Unlimited, NavMesh::AllAreas));
}

class MeshCache : public ::testing::Test {
protected:
    MeshCache() : scratch("brawnix-navcache"), dir(scratch.path) {}
    // A fresh world whose navigation caches on disk in `dir`.
    NavMeshSurface* Load(World& world) {
        // Has to be set before the surface is added, since adding it already builds the mesh and
        // looks in the cache.
        NavigationSystem::Of(world).cacheDirectory = dir;
        NavMeshSurface* s = AddSurface(world, "Arena", Room(10000.0f, 20.0f, 5.0f));
        EXPECT_TRUE(s->hasNavMesh());
        return s;
    }
    // Returns the first match in whatever order the folder lists its files, or an empty path if
    // there is none, so it suits a folder with a single cached mesh.
    std::filesystem::path CacheFile() const {
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().extension() == ".navmesh") return e.path();
        return {};
    }
    // Declared before `dir` because members are initialised in that order and `dir` is taken from
    // this one's path.
    const ScratchFolder scratch;
    const std::filesystem::path dir;
};

TEST_F(MeshCache, ASecondRunLoadsTheBuildFromDisk) {
    {
        // The inner scope ends the first world before the second one starts, so the two do not
        // exist at the same time.
        World first;
        EXPECT_FALSE(Load(first)->lastBuildFromCache());
    }
    ASSERT_FALSE(CacheFile().empty());
    World second;
    EXPECT_TRUE(Load(second)->lastBuildFromCache());
    NavMeshPath path;
    // Asks for a path round the wall to show that the loaded mesh really works, beyond the flag
    // saying it came from the cache.
    EXPECT_TRUE(
        NavMesh::CalculatePath(second, Vector3(0, 10000, -5), Vector3(0, 10000, 5), NavMesh::AllAreas, path));
    EXPECT_GT(path.corners.size(), 2u);
}

TEST_F(MeshCache, ChangedGeometryMissesTheCache) {
    {
        World first;
        Load(first);
    }
    World second;
    NavigationSystem::Of(second).cacheDirectory = dir;
    // Same name and height, but 22 wide instead of 20: matching the name must not be enough for a
    // hit.
    NavMeshSurface* s = AddSurface(second, "Arena", Room(10000.0f, 22.0f, 5.0f));
    ASSERT_TRUE(s->hasNavMesh());
    EXPECT_FALSE(s->lastBuildFromCache());
}

TEST_F(MeshCache, ACorruptFileIsReportedAndRebuilt) {
    {
        World first;
        Load(first);
    }
    const std::filesystem::path file = CacheFile();
    ASSERT_FALSE(file.empty());
    // Cut in half, the file still exists and begins as before, so the damage has to be noticed
    // while reading it.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    Log::Capture log;
    World second;
    NavMeshSurface* s = Load(second);
    EXPECT_FALSE(s->lastBuildFromCache());
    EXPECT_TRUE(log.Contains("[navigation] mesh cache " + file.string(), LogLevel::Warning));
    // The rebuild replaced the bad file.
    World third;
    // Only a complete file can give a hit here, which shows that the second world wrote its
    // rebuild to disk.
    EXPECT_TRUE(Load(third)->lastBuildFromCache());
}

TEST(NavMeshSurfaceBuild, ASurfaceWithoutGeometryWarnsAndAnswersNothing) {
    World world;
    Log::Capture log;
    NavMeshSurface* s = AddSurface(world, "Bare", NavMeshSourceGeometry{});
    // True even without triangles: the build has run, but its mesh has nothing to stand on.
    // Callers cannot take this flag as a sign that queries will succeed.
    EXPECT_TRUE(s->hasNavMesh());
    EXPECT_TRUE(log.Contains("[navigation] surface 'Bare' has no walkable geometry", LogLevel::Warning));
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 0, 0), hit, NavMesh::Unlimited, NavMesh::AllAreas));
}

TEST(NavMeshSurfaceBuild, RebuildingPicksUpAddedGeometryAndKeepsAgentsOnIt) {
    World world;
    NavMeshSurface* s = AddSurface(world, "Growing", Room(0.0f, 10.0f));
    NavMeshAgent* agent = AddAgent(world, Vector3(0, 0, 0));
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3(20, 0, 0), hit, NavMesh::Unlimited, NavMesh::AllAreas));
    // The first floor is 10 wide and ends at x = 5, so the nearest point to x = 20 lies before
    // that.
    EXPECT_LT(hit.position.x, 5.0f);
    s->AddSourceGeometry([] {
        NavMeshSourceGeometry g;
        // Covers x from 5 to 25 with its top at y = 0, so it meets the first floor edge to edge at
        // the same height.
        g.AddBox(Vector3(15, -0.5f, 0), Vector3(20, 1, 10));
        return g;
    }());
    s->BuildNavMesh();
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3(20, 0, 0), hit, NavMesh::Unlimited, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.x, 20.0f, 0.3f);
    // The agent was added before the rebuild and has to stay on the mesh without being enabled
    // again.
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination(Vector3(20, 0, 0)));
}

TEST(NavMeshSourceGeometryTest, AppendDropsTrianglesWithBadIndices) {
    NavMeshSourceGeometry g;
    // Three triangles by index: 0 1 2 is valid, 0 1 3 names a fourth vertex that does not exist,
    // and -1 0 1 has a negative index. Only the first is kept.
    g.Append({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2, 0, 1, 3, -1, 0, 1});
    EXPECT_EQ(g.TriangleCount(), 1);
    NavMeshSourceGeometry same;
    same.Append({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2});
    // Equal to geometry that was given only the valid triangle, so dropped triangles leave no
    // trace in the hash.
    EXPECT_EQ(g.Hash(), same.Hash());
    // Even a shift of 0.0001 in one coordinate has to change the hash.
    same.vertices[2].x = 1.0001f;
    EXPECT_NE(g.Hash(), same.Hash());
}

}  // namespace
