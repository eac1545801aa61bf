/*
 * Builds a Detour mesh from baked tile data, answers nearest-point queries on it and owns the
 * crowd that moves over it. Create sets up the mesh first, then its tiles, then the query object,
 * and gives back nothing unless every step succeeds. The crowd comes later, through EnsureCrowd,
 * and is tied to this mesh. Nearest relies on the bounds copied from the data, both to turn down
 * far points and to limit its search box.
 */
#include "platform/navigation/LoadedNavMesh.h"

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/runtime/Log.h"

namespace {
// Starts at 1 because an agent's meshId of 0 means it stands on no mesh.
std::atomic<uint64_t> nextMeshId{1};
// Search nodes for path queries; enough for a corridor of a few thousand polygons.
constexpr int kQueryNodes = 4096;
}  // namespace

std::unique_ptr<LoadedNavMesh> LoadedNavMesh::Create(const NavMeshData& data,
                                                     const NavMeshBuildSettings& settings,
                                                     std::string label) {
    std::unique_ptr<LoadedNavMesh> m(new LoadedNavMesh());
    m->meshId = nextMeshId++;
    m->name = std::move(label);
    m->buildSettings = settings;
    m->boundsMin = Vector3(data.boundsMin[0], data.boundsMin[1], data.boundsMin[2]);
    m->boundsMax = Vector3(data.boundsMax[0], data.boundsMax[1], data.boundsMax[2]);
    m->navMesh = dtAllocNavMesh();
    m->navQuery = dtAllocNavMeshQuery();
    // An early return destroys the half-built object, whose destructor frees whatever was
    // allocated so far.
    if (!m->navMesh || !m->navQuery) return nullptr;
    dtNavMeshParams params;
    std::memset(&params, 0, sizeof(params));
    std::memcpy(params.orig, data.origin, sizeof(params.orig));
    params.tileWidth = data.tileWidth;
    params.tileHeight = data.tileHeight;
    params.maxTiles = data.maxTiles;
    params.maxPolys = data.maxPolysPerTile;
    if (dtStatusFailed(m->navMesh->init(&params))) {
        Log::Error("[navigation] surface '{}': mesh parameters rejected", m->name);
        return nullptr;
    }
    for (const NavMeshTileData& t : data.tiles) {
        // Detour patches links into the tile's bytes, so every load gets its own copy.
        auto* bytes = static_cast<unsigned char*>(dtAlloc(static_cast<int>(t.bytes.size()), DT_ALLOC_PERM));
        if (!bytes) return nullptr;
        std::memcpy(bytes, t.bytes.data(), t.bytes.size());
        // With DT_TILE_FREE_DATA the mesh owns the bytes once addTile succeeds. After a failure
        // they still belong to this function, hence the dtFree below.
        if (dtStatusFailed(m->navMesh->addTile(bytes, static_cast<int>(t.bytes.size()), DT_TILE_FREE_DATA, 0,
                                               nullptr))) {
            dtFree(bytes);
            Log::Error("[navigation] surface '{}': tile {},{} rejected", m->name, t.x, t.y);
            return nullptr;
        }
        ++m->tiles;
    }
    if (dtStatusFailed(m->navQuery->init(m->navMesh, kQueryNodes))) return nullptr;
    return m;
}

LoadedNavMesh::~LoadedNavMesh() {
    // The crowd and the query both point into the mesh, so the mesh goes last.
    DropCrowd();
    dtFreeNavMeshQuery(navQuery);
    dtFreeNavMesh(navMesh);
}

// Growing replaces the crowd instead of resizing it: with capacity 64, a wanted 50 keeps it, while
// 100 drops it and every agent index into it. A crowd that is kept also keeps the radius it was
// created with. On failure there is no crowd and the capacity is 0.
bool LoadedNavMesh::EnsureCrowd(int wanted, float maxAgentRadius) {
    if (agentCrowd && capacity >= wanted) return true;
    DropCrowd();
    agentCrowd = dtAllocCrowd();
    if (!agentCrowd || !agentCrowd->init(wanted, maxAgentRadius, navMesh)) {
        Log::Error("[navigation] surface '{}': could not create the agent crowd", name);
        DropCrowd();
        return false;
    }
    capacity = wanted;
    // One avoidance set-up for everyone: medium sampling keeps hundreds of agents cheap.
    dtObstacleAvoidanceParams oa;
    // Starts from the values the crowd's init gave set 0, so the fields not named here keep their
    // defaults.
    std::memcpy(&oa, agentCrowd->getObstacleAvoidanceParams(0), sizeof(oa));
    oa.velBias = 0.5f;
    oa.adaptiveDivs = 5;
    oa.adaptiveRings = 2;
    oa.adaptiveDepth = 1;
    agentCrowd->setObstacleAvoidanceParams(0, &oa);
    return true;
}

void LoadedNavMesh::DropCrowd() {
    if (agentCrowd) dtFreeCrowd(agentCrowd);
    agentCrowd = nullptr;
    capacity = 0;
}

int LoadedNavMesh::polygonCount() const {
    int n = 0;
    // The const pointer picks the public getTile; Detour's non-const overload is private.
    const dtNavMesh* m = navMesh;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* t = m->getTile(i);
        if (t && t->header) n += t->header->polyCount;
    }
    return n;
}

// Clamps the point into the box and measures to the result, so a point inside gives 0. With x
// bounds 0 to 10, a point at x = 13 level with the box gives 9.
float LoadedNavMesh::BoundsDistanceSquared(Vector3 p) const {
    const Vector3 c = Vector3::Max(boundsMin, Vector3::Min(p, boundsMax));
    return (p - c).sqrMagnitude();
}

bool LoadedNavMesh::Nearest(Vector3 point, float maxDistance, const dtQueryFilter& filter, uint32_t& poly,
                            Vector3& nearest) const {
    if (tiles == 0) return false;
    const float lower = std::sqrt(BoundsDistanceSquared(point));
    if (lower > maxDistance) return false;
    // A box this big around the point holds the whole mesh.
    float cover = 0.0f;
    // With x bounds 0 to 10 and the point at x = 13, this takes 13, the farther side.
    cover = std::max({cover, std::abs(point.x - boundsMin.x), std::abs(point.x - boundsMax.x)});
    cover = std::max({cover, std::abs(point.y - boundsMin.y), std::abs(point.y - boundsMax.y)});
    cover = std::max({cover, std::abs(point.z - boundsMin.z), std::abs(point.z - boundsMax.z)});
    cover += 1.0f;
    // Start small: most queries stand on or just above the mesh and are answered by the first lookup.
    float half = std::max({lower * 1.01f, buildSettings.agentRadius, buildSettings.cellSize * 2.0f});
    half = std::min(half, cover);
    const float p[3] = {point.x, point.y, point.z};
    for (int guard = 0; guard < 64; ++guard) {
        const float ext[3] = {half, half, half};
        dtPolyRef ref = 0;
        float found[3];
        if (dtStatusFailed(navQuery->findNearestPoly(p, ext, &filter, &ref, found))) return false;
        if (ref) {
            const Vector3 f(found[0], found[1], found[2]);
            // The box's corners lie farther off than its sides. With half = 2 an answer may be 3
            // away, while a closer one 2.5 straight ahead is outside the box, so the search runs
            // again with half = 3.003.
            const float d = Vector3::Distance(f, point);
            // The box holds every point within `half`, so an answer no farther than that is the nearest.
            if (d <= half || half >= cover) {
                if (d > maxDistance) return false;
                poly = ref;
                nearest = f;
                return true;
            }
            half = std::min(d * 1.001f, cover);
            continue;
        }
        // Even the box around the whole mesh held no polygon the filter accepts.
        if (half >= cover) return false;
        half = std::min(half * 4.0f, cover);
    }
    return false;
}
