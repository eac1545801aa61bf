#include <gtest/gtest.h>

#include "NavTestScene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/runtime/Layers.h"

using namespace navtest;

namespace {

BoxCollider* AddBox(World& world, GameObject* parent, const char* name, Vector3 at, Vector3 size) {
    GameObject* go = world.CreateGameObject(name, parent->transform());
    go->transform()->SetPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    return box;
}

// A floor with a pillar, a trigger volume and a character's box: only the floor and the pillar are ground.
TEST(NavMeshFromColliders, WalkableGeometryIsTheMapsSolidColliders) {
    World world;
    GameObject* map = world.CreateGameObject("Map");
    map->SetActive(false);
    AddBox(world, map, "Floor", Vector3(0, -0.5f, 0), Vector3(30, 1, 30));
    AddBox(world, map, "Pillar", Vector3(0, 1.5f, 0), Vector3(4, 3, 4));
    AddBox(world, map, "Zone", Vector3(0, 1.5f, 8), Vector3(12, 3, 3))->isTrigger = true;
    AddBox(world, map, "Bot", Vector3(0, 1.5f, -8), Vector3(12, 3, 3))
        ->gameObject()
        ->SetLayer(Layers::Character);
    auto* surface = map->AddComponent<NavMeshSurface>();
    surface->settings = Settings();
    map->SetActive(true);
    ASSERT_TRUE(surface->hasNavMesh());

    NavMeshPath path;
    // Straight across the trigger and the character's box.
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(-10, 0, 8), Vector3(10, 0, 8), NavMesh::AllAreas, path));
    EXPECT_EQ(path.corners.size(), 2u);
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(-10, 0, -8), Vector3(10, 0, -8), NavMesh::AllAreas, path));
    EXPECT_EQ(path.corners.size(), 2u);
    // Around the pillar.
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(-10, 0, 0), Vector3(10, 0, 0), NavMesh::AllAreas, path));
    EXPECT_GT(path.corners.size(), 2u);
    // The pillar's top is an island of its own, wide enough once eroded by the agent's radius.
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3(0, 3.5f, 0), hit, NavMesh::Unlimited, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 3.0f, 0.15f);
}

}  // namespace
