#pragma once
// Small walkable scenes built from explicit triangles, so these tests need no physics.
#include <string>

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/runtime/World.h"

namespace navtest {

// Fine enough for a 1-unit-wide agent on rooms of a few tens of units.
inline NavMeshBuildSettings Settings() {
    NavMeshBuildSettings s;
    s.agentRadius = 0.5f;
    s.agentHeight = 2.0f;
    s.cellSize = 0.25f;
    s.cellHeight = 0.1f;
    return s;
}

// A square floor `size` wide with its top at `height`, plus an optional wall across its middle: along x
// from -wallHalfLength to +wallHalfLength, one unit thick, three tall.
inline NavMeshSourceGeometry Room(float height, float size, float wallHalfLength = 0.0f) {
    NavMeshSourceGeometry g;
    g.AddBox(Vector3(0, height - 0.5f, 0), Vector3(size, 1.0f, size));
    if (wallHalfLength > 0.0f)
        g.AddBox(Vector3(0, height + 1.5f, 0), Vector3(wallHalfLength * 2.0f, 3.0f, 1.0f));
    return g;
}

inline NavMeshSurface* AddSurface(World& world, const std::string& name,
                                  const NavMeshSourceGeometry& geometry) {
    GameObject* root = world.CreateGameObject(name);
    root->SetActive(false);
    auto* surface = root->AddComponent<NavMeshSurface>();
    surface->settings = Settings();
    surface->collectColliders = false;
    surface->AddSourceGeometry(geometry);
    root->SetActive(true);
    return surface;
}

inline NavMeshAgent* AddAgent(World& world, Vector3 at, float stoppingDistance = 0.5f) {
    GameObject* go = world.CreateGameObject("Agent");
    go->transform()->SetPosition(at);
    go->SetActive(false);
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->stoppingDistance = stoppingDistance;
    go->SetActive(true);
    return agent;
}

inline float FlatDistance(Vector3 a, Vector3 b) {
    a.y = b.y = 0.0f;
    return Vector3::Distance(a, b);
}

}  // namespace navtest
