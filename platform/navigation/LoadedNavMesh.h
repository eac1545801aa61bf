#pragma once
// One surface's mesh as Detour holds it, with the query object and the crowd that steers agents over it.
// Internal to the navigation module: game code goes through NavMesh, NavMeshSurface and NavMeshAgent.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/runtime/Vector3.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

class LoadedNavMesh {
public:
    // Null (logged with `label`) when Detour rejects the data.
    static std::unique_ptr<LoadedNavMesh> Create(const NavMeshData& data,
                                                 const NavMeshBuildSettings& settings, std::string label);
    ~LoadedNavMesh();
    LoadedNavMesh(const LoadedNavMesh&) = delete;
    LoadedNavMesh& operator=(const LoadedNavMesh&) = delete;

    // Unique over the process, so a path or agent can tell a rebuilt mesh from the one it was made on.
    uint64_t id() const { return meshId; }
    const std::string& label() const { return name; }
    const NavMeshBuildSettings& settings() const { return buildSettings; }
    int tileCount() const { return tiles; }
    int polygonCount() const;
    bool empty() const { return tiles == 0; }

    // Nearest walkable point within maxDistance: the search box grows until it holds the answer, so far-off
    // points cost a few extra lookups rather than failing.
    bool Nearest(Vector3 point, float maxDistance, const dtQueryFilter& filter, uint32_t& poly,
                 Vector3& nearest) const;
    // Squared distance from the point to the mesh's bounding box: no walkable point can be closer.
    float BoundsDistanceSquared(Vector3 point) const;

    dtNavMesh* mesh() const { return navMesh; }
    dtNavMeshQuery* query() const { return navQuery; }
    // Created on first use; grows (with every member re-added by the caller) when full.
    dtCrowd* crowd() const { return agentCrowd; }
    bool EnsureCrowd(int capacity, float maxAgentRadius);
    int crowdCapacity() const { return capacity; }
    void DropCrowd();

private:
    LoadedNavMesh() = default;
    uint64_t meshId = 0;
    std::string name;
    NavMeshBuildSettings buildSettings;
    dtNavMesh* navMesh = nullptr;
    dtNavMeshQuery* navQuery = nullptr;
    dtCrowd* agentCrowd = nullptr;
    int capacity = 0;
    int tiles = 0;
    Vector3 boundsMin, boundsMax;
};
