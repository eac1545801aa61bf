#pragma once
// The world's navigation: loaded surface meshes, path and nearest-point queries over all of them, and the
// crowds that move agents.
//
// Agents are stepped once per frame (PreUpdate, with the frame's scaled time), not on fixed steps: the hero
// and the crowd characters read their agent in Update and are drawn every frame, and stepping on the
// physics clock would make them stutter whenever frames and fixed steps do not line up. Game code that plans
// on fixed steps (bots setting a path every physics step) simply has its newest path taken up by the next
// frame's step.
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <vector>

#include "platform/navigation/LoadedNavMesh.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshHit.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/runtime/WorldSystem.h"

class GameObject;
class World;
class NavMeshSurface;
class NavMeshAgent;
class NavMeshObstacle;
class dtQueryFilter;
struct dtCrowdAgent;

class NavigationSystem : public WorldSystem {
public:
    // The world's navigation system, added on first use.
    static NavigationSystem& Of(World& world);
    ~NavigationSystem() override;

    // Where built meshes are kept between runs, one file per geometry hash; empty keeps them in memory only.
    std::filesystem::path cacheDirectory;
    // Recent builds kept in memory, so a map loaded again (an arena per fight) does not rebuild.
    size_t memoryCacheEntries = 8;

    bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask);
    bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path);

    // Builds any surface enabled since the last call. Queries and steps call it themselves.
    void FlushBuilds();
    // Surfaces enabled, built or not.
    int surfaceCount() const { return static_cast<int>(surfaces.size()); }
    int agentCount() const { return static_cast<int>(agents.size()); }
    // Agents moving or braking right now (agents at rest are not counted).
    int movingAgentCount() const;

    // Moves every agent by dt seconds of game time.
    void Step(float dt);
    void PreUpdate(World& world) override;

    // Used by NavMeshSurface.
    void AddSurface(NavMeshSurface* surface);
    void RemoveSurface(NavMeshSurface* surface);
    void RebuildSurface(NavMeshSurface* surface);
    const LoadedNavMesh* SurfaceMesh(const NavMeshSurface* surface);

    // Used by NavMeshAgent.
    void AddAgent(NavMeshAgent* agent);
    void RemoveAgent(NavMeshAgent* agent);
    bool PlaceAgent(NavMeshAgent& agent, Vector3 where, bool dropPath);
    bool SetAgentDestination(NavMeshAgent& agent, Vector3 target);
    bool SetAgentPath(NavMeshAgent& agent, const NavMeshPath& path);
    void ResetAgentPath(NavMeshAgent& agent);
    void AgentStoppedChanged(NavMeshAgent& agent);
    void WorkOutRemaining(const NavMeshAgent& agent);
    // Used by NavMeshObstacle.
    void AddObstacle(NavMeshObstacle* obstacle);
    void RemoveObstacle(NavMeshObstacle* obstacle);

private:
    struct Surface {
        NavMeshSurface* component = nullptr;
        std::unique_ptr<LoadedNavMesh> mesh;
        bool pending = true;
    };
    struct CachedBuild {
        uint64_t key = 0;
        std::shared_ptr<const NavMeshData> data;
    };

    void Build(Surface& s);
    std::shared_ptr<const NavMeshData> CachedData(uint64_t key);
    void Remember(std::shared_ptr<const NavMeshData> data);
    LoadedNavMesh* MeshById(uint64_t id) const;
    LoadedNavMesh* NearestMesh(Vector3 point, float maxDistance, const dtQueryFilter& filter, uint32_t& poly,
                               Vector3& nearest);
    bool FindPath(LoadedNavMesh& mesh, uint32_t startPoly, Vector3 start, Vector3 target,
                  const dtQueryFilter& filter, std::vector<uint32_t>& polys, Vector3& end, bool& partial);
    bool JoinCrowd(NavMeshAgent& agent, LoadedNavMesh& mesh);
    void LeaveCrowd(NavMeshAgent& agent);
    bool PlanFromAgent(NavMeshAgent& agent, Vector3 target);
    void ApplyCorridor(NavMeshAgent& agent, LoadedNavMesh& mesh, const uint32_t* polys, int count,
                       Vector3 end, bool partial);
    void Brake(NavMeshAgent& agent);
    void NoticeOutsideMove(NavMeshAgent& agent, Vector3 position);
    // An arrived agent found beyond its stop takes up its path again.
    void KeepArrival(NavMeshAgent& agent);
    void ReadBack(NavMeshAgent& agent, LoadedNavMesh& mesh, float dt);
    void DetachAgents(uint64_t meshId, bool placeAgain);
    // Makes room in the mesh's crowd for one more member of `radius`, rebuilding it when full.
    bool EnsureCrowdRoom(LoadedNavMesh& mesh, float radius);
    // Parked agents and obstacles are put back where they belong after the crowd moved everyone.
    void PinObstacles(float dt, bool beforeUpdate);
    void PinParked(NavMeshAgent& agent, LoadedNavMesh& mesh);
    void PushWalkersOffFixed(LoadedNavMesh& mesh);

    std::vector<Surface> surfaces;
    std::vector<NavMeshAgent*> agents;
    std::vector<NavMeshObstacle*> obstacles;
    std::list<CachedBuild> memoryCache;  // most recent first
    std::vector<uint32_t> scratchPolys;
    std::vector<char> scratchFixed;
    std::vector<const GameObject*> scratchWalked;
};
