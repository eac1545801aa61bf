#include <gtest/gtest.h>

#include <cmath>

#include "NavTestScene.h"

using namespace navtest;

namespace {

class NavMeshQuery : public ::testing::Test {
protected:
    NavMeshQuery() { AddSurface(world, "Hub", Room(0.0f, 20.0f, 6.0f)); }
    World world;
};

struct SampleCase {
    const char* name;
    Vector3 query;
    float maxDistance;
    bool found;
    Vector3 expected;  // where the nearest walkable point lies (checked to within 0.6)
};

TEST_F(NavMeshQuery, SamplePositionFindsTheNearestWalkablePoint) {
    // The floor spans -10..10; eroded by the agent radius, the walkable edge is at about ±9.5.
    const SampleCase cases[] = {
        {"just above the floor", {3, 0.5f, 4}, 2.0f, true, {3, 0, 4}},
        {"under the floor", {-2, -3, 1}, 5.0f, true, {-2, 0, 1}},
        {"far to the side, no limit", {500, 40, 3}, NavMesh::Unlimited, true, {9.5f, 0, 3}},
        {"far above, no limit", {-4, 3000, -4}, NavMesh::Unlimited, true, {-4, 0, -4}},
        {"far off but beyond the limit", {500, 40, 3}, 100.0f, false, {}},
        {"on top of the wall, too narrow to walk", {0, 3, 0}, NavMesh::Unlimited, true, {0, 0, 0.0f}},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        const bool found = NavMesh::SamplePosition(c.query, hit, c.maxDistance, NavMesh::AllAreas);
        ASSERT_EQ(found, c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (!c.found) continue;
        EXPECT_NEAR(hit.position.y, c.expected.y, 0.15f);
        if (std::string(c.name).find("wall") != std::string::npos) {
            // Either side of the wall, clear of it by the agent radius.
            EXPECT_GE(std::abs(hit.position.z), 0.9f);
            EXPECT_LE(std::abs(hit.position.z), 1.6f);
        } else {
            EXPECT_NEAR(hit.position.x, c.expected.x, 0.6f);
            EXPECT_NEAR(hit.position.z, c.expected.z, 0.6f);
        }
        EXPECT_NEAR(hit.distance, Vector3::Distance(hit.position, c.query), 1e-3f);
        EXPECT_EQ(hit.mask, 1);
    }
}

TEST_F(NavMeshQuery, SamplePositionWithoutAnySurfaceFails) {
    World empty;
    NavMeshHit hit;
    EXPECT_FALSE(
        NavMesh::SamplePosition(empty, Vector3(0, 0, 0), hit, NavMesh::Unlimited, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
}

TEST_F(NavMeshQuery, AnAreaMaskWithoutTheWalkableAreaFindsNothing) {
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 0, 3), hit, NavMesh::Unlimited, ~1));
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath(Vector3(0, 0, 3), Vector3(0, 0, -3), ~1, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

// Does the segment pass through the wall's footprint grown by the agent radius (less a little slack)?
bool CrossesWall(Vector3 a, Vector3 b) {
    for (int i = 0; i <= 100; ++i) {
        const Vector3 p = Vector3::Lerp(a, b, i / 100.0f);
        if (std::abs(p.x) < 6.3f && std::abs(p.z) < 0.8f) return true;
    }
    return false;
}

TEST_F(NavMeshQuery, PathGoesAroundAnObstacle) {
    NavMeshPath path;
    const Vector3 from(0, 0, -5), to(1, 0, 5);
    ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u) << "a straight line would go through the wall";
    EXPECT_NEAR(FlatDistance(path.corners.front(), from), 0.0f, 0.05f);
    EXPECT_NEAR(FlatDistance(path.corners.back(), to), 0.0f, 0.05f);
    float length = 0.0f;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        EXPECT_FALSE(CrossesWall(path.corners[i - 1], path.corners[i])) << "segment " << i;
        EXPECT_NEAR(path.corners[i].y, 0.0f, 0.15f);
        length += Vector3::Distance(path.corners[i - 1], path.corners[i]);
    }
    // Around the end of the wall at x = ±6.5: at least twice the hypotenuse to the wall's end.
    EXPECT_GT(length, 2.0f * std::sqrt(6.5f * 6.5f + 5.0f * 5.0f) - 0.5f);
}

TEST_F(NavMeshQuery, PathToAPointOffTheMeshIsPartialAndEndsAtItsEdge) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(0, 0, -5), Vector3(40, 0, -5), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_NEAR(path.corners.back().x, 9.5f, 0.6f);
}

TEST_F(NavMeshQuery, PathBetweenUnconnectedIslandsIsPartial) {
    // A second floor on the same surface's level, far from the first: nothing joins them.
    World w;
    NavMeshSourceGeometry g = Room(0.0f, 10.0f);
    g.AddBox(Vector3(30, -0.5f, 0), Vector3(10, 1, 10));
    AddSurface(w, "Islands", g);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(w, Vector3(0, 0, 0), Vector3(30, 0, 0), NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.corners.back().x, 5.0f);
}

}  // namespace
