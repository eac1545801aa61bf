/*
 * Turns world-space triangles into Detour tile data. Build clamps the settings, derives one voxel
 * configuration for the whole map, bins triangle numbers by tile, and then has workers claim tile
 * numbers from an atomic counter and run BuildTile on each. Workers only read the shared Input,
 * and each writes to the slot of the tile it claimed, so the error list alone needs a lock. Once
 * the threads are joined, the non-empty slots are gathered in tile order.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/runtime/Log.h"

namespace {

// Bumped whenever the build changes its output, so stale caches miss.
constexpr uint64_t kBuilderVersion = 1;

// Forwards Recast's errors to our log; its timers stay off.
class BuildContext : public rcContext {
public:
    explicit BuildContext(std::string label) : rcContext(true), surface(std::move(label)) {
        enableTimer(false);
    }
    std::vector<std::string> errors;

protected:
    // Messages are kept here rather than logged at once, so a worker touches only its own context
    // while it builds.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) errors.emplace_back(msg, static_cast<size_t>(len));
    }

private:
    std::string surface;
};

// Picks the matching Recast free function by pointer type, so every early return in BuildTile
// releases what was allocated so far.
struct Deleters {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using Owned = std::unique_ptr<T, Deleters>;

// What the workers share. verts and tris point into the caller's geometry, which must stay alive
// and unchanged until the build ends.
struct Input {
    const float* verts = nullptr;
    int vertCount = 0;
    const int* tris = nullptr;
    NavMeshBuildSettings settings;
    // BuildTile copies this and replaces only the x and z bounds, so heights in every tile count
    // from the same base.
    rcConfig base{};
    float tileWorld = 0.0f;
    int tilesX = 0, tilesY = 0;
    std::vector<std::vector<int>> trianglesOfTile;  // triangle numbers overlapping each tile (with border)
};

// Copies the highest set bit into all lower ones, then adds one. Subtracting first keeps exact
// powers as they are: 6 becomes 5, then 7, then 8, while 8 becomes 7 and then 8 again.
unsigned int NextPow2(unsigned int v) {
    v--;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1;
}
// Rounds down, which is exact for the powers of two passed in; 0 gives 0.
unsigned int Log2(unsigned int v) {
    unsigned int r = 0;
    while (v >>= 1)
        ++r;
    return r;
}

// One tile, or empty bytes where the tile has nothing walkable.
std::vector<unsigned char> BuildTile(const Input& in, int tx, int ty, BuildContext& ctx) {
    // Row-major order, the same as the binning and the worker loop in Build.
    const std::vector<int>& triNumbers = in.trianglesOfTile[static_cast<size_t>(ty * in.tilesX + tx)];
    if (triNumbers.empty()) return {};
    rcConfig cfg = in.base;
    // The heightfield reaches one border past the tile on each side, so erosion and regions see
    // the neighbours' geometry and edges match. With the default settings the tile is 16 units and
    // the border 1.25, so tile 1 spans 14.75 to 33.25 from the map's corner: 18.5 units, or 74
    // cells.
    cfg.bmin[0] = in.base.bmin[0] + tx * in.tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmin[2] = in.base.bmin[2] + ty * in.tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = in.base.bmin[0] + (tx + 1) * in.tileWorld + cfg.borderSize * cfg.cs;
    cfg.bmax[2] = in.base.bmin[2] + (ty + 1) * in.tileWorld + cfg.borderSize * cfg.cs;

    Owned<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return {};
    std::vector<int> tris;
    tris.reserve(triNumbers.size() * 3);
    for (int t : triNumbers)
        tris.insert(tris.end(), in.tris + t * 3, in.tris + t * 3 + 3);
    const int triCount = static_cast<int>(triNumbers.size());
    std::vector<unsigned char> areas(static_cast<size_t>(triCount), RC_NULL_AREA);
    // Triangles steeper than the limit keep RC_NULL_AREA. They are still rasterised below, so they
    // block space without being walkable.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.verts, in.vertCount, tris.data(), triCount,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, in.verts, in.vertCount, tris.data(), areas.data(), triCount, *solid,
                              cfg.walkableClimb))
        return {};
    // This filter makes low obstacles walkable again, so it runs first; afterwards it could undo
    // what the ledge filter removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return {};
    // The compact field now holds the open space, so the voxels can go early, which matters with
    // several tiles in memory at once.
    solid.reset();
    // Erosion comes before the regions, so that they cover only places where an agent's centre
    // fits. rcBuildRegions in turn needs the distance field.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return {};
    if (!rcBuildDistanceField(&ctx, *chf)) return {};
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {};

    Owned<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return {};
    // Nothing walkable survived the filters, which is a normal result and not logged.
    if (cset->nconts == 0) return {};
    Owned<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return {};
    Owned<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    // Detail heights are sampled from the compact field, so chf has to live until this call.
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return {};
    if (pmesh->npolys == 0) return {};
    // Vertex indices within a tile are 16 bits wide and 0xffff marks an unused one. Testing here
    // gives a message with advice instead of the general failure below.
    if (pmesh->nverts >= 0xffff) {
        ctx.errors.push_back("tile has too many vertices; use a larger cell size or a smaller tile size");
        return {};
    }
    // One area, "walkable", whose bit is flag 1: area masks select by these flags.
    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
        pmesh->flags[i] = 1;
    }

    // Zeroing leaves the off-mesh connection fields empty, so the tile has no such links.
    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes these in world units, so the settings are used and not the voxel counts in cfg.
    params.walkableHeight = in.settings.agentHeight;
    params.walkableRadius = in.settings.agentRadius;
    params.walkableClimb = in.settings.agentClimb;
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    // Recast has already taken the border off the mesh bounds; the bounds in cfg still include it.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        ctx.errors.push_back("could not create tile data");
        return {};
    }
    // The buffer comes from Detour's allocator, so it is copied out and released with dtFree, not
    // delete.
    std::vector<unsigned char> bytes(data, data + size);
    dtFree(data);
    return bytes;
}

}  // namespace

// Continues the geometry's hash over the settings, byte by byte. A new setting that affects the
// mesh must be added here, or a cache built with another value of it would still match.
uint64_t NavMeshBuilder::Key(const NavMeshSourceGeometry& geometry, const NavMeshBuildSettings& s) {
    uint64_t h = geometry.Hash();
    auto mix = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    };
    const float floats[] = {s.agentRadius,  s.agentHeight,          s.agentClimb,          s.agentSlope,
                            s.cellSize,     s.cellHeight,           s.minRegionArea,       s.mergeRegionArea,
                            s.maxEdgeError, s.detailSampleDistance, s.detailSampleMaxError};
    mix(floats, sizeof(floats));
    mix(&s.tileSize, sizeof(s.tileSize));
    mix(&kBuilderVersion, sizeof(kBuilderVersion));
    return h;
}

NavMeshData NavMeshBuilder::Build(const NavMeshSourceGeometry& geometry,
                                  const NavMeshBuildSettings& settingsIn, const std::string& label,
                                  int maxThreads) {
    NavMeshData out;
    // Taken from the settings before clamping, so it equals what Key gives a caller holding the
    // same settings.
    out.key = Key(geometry, settingsIn);
    NavMeshBuildSettings s = settingsIn;
    // Guard the voxel sizes: zero or negative values would divide by zero or loop forever.
    s.cellSize = std::max(s.cellSize, 0.001f);
    s.cellHeight = std::max(s.cellHeight, 0.001f);
    s.tileSize = std::clamp(s.tileSize, 16, 1024);
    s.agentRadius = std::max(s.agentRadius, 0.0f);
    // Relies on the cell height clamped above, so walkableHeight comes to at least one voxel.
    s.agentHeight = std::max(s.agentHeight, s.cellHeight);
    s.agentClimb = std::max(s.agentClimb, 0.0f);
    s.agentSlope = std::clamp(s.agentSlope, 0.0f, 89.0f);
    // Must come before vertices[0] is read, as empty geometry has no first vertex.
    if (geometry.indices.size() < 3) return out;

    Input in;
    in.settings = s;
    // The vertex array is read as a flat run of floats, which the assert below guards against
    // padding in Vector3.
    in.verts = &geometry.vertices[0].x;
    static_assert(sizeof(Vector3) == 3 * sizeof(float));
    in.vertCount = static_cast<int>(geometry.vertices.size());
    in.tris = geometry.indices.data();
    const int triCount = geometry.TriangleCount();

    rcConfig& cfg = in.base;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Rounding goes against the agent, so the mesh never promises more than it can do: height and
    // radius round up, climb rounds down. A climb of 0.5 with 0.2 voxels gives 2, not 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // In cells: the default radius of 0.5 with 0.25 cells gives 24. A radius of 0 gives 0, which
    // turns off edge splitting.
    cfg.maxEdgeLen = static_cast<int>(12.0f * s.agentRadius / cfg.cs);
    cfg.maxSimplificationError = s.maxEdgeError;
    // Square units become cell counts: 4 divided by 0.0625 is 64 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    // Wider than the erosion radius, so erosion from the heightfield's outer edge stays out of the
    // tile itself. The defaults give 2 + 3 = 5 cells, and so a width of 64 + 10 = 74.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    rcCalcBounds(in.verts, in.vertCount, cfg.bmin, cfg.bmax);
    int gridW = 0, gridH = 0;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gridW, &gridH);
    in.tileWorld = cfg.tileSize * cfg.cs;
    // Rounds up so that a partly filled last tile counts: 130 cells at 64 per tile make 3. Flat
    // extents still get one tile.
    in.tilesX = std::max(1, (gridW + cfg.tileSize - 1) / cfg.tileSize);
    in.tilesY = std::max(1, (gridH + cfg.tileSize - 1) / cfg.tileSize);
    // A 32-bit polygon reference holds a tile index, a polygon index and a salt. Tile and polygon
    // share 22 bits here, with at most 14 for the tile. A 6 x 5 grid rounds up to 32 tiles, so 5
    // bits, leaving 17 for polygons.
    const unsigned int tileBits =
        std::min(Log2(NextPow2(static_cast<unsigned int>(in.tilesX * in.tilesY))), 14u);
    // True only when the 14-bit cap applied: 200 x 100 tiles would need 15 bits, and 20000 exceeds
    // 16384.
    if (static_cast<long long>(in.tilesX) * in.tilesY > (1ll << tileBits)) {
        Log::Error("[navigation] surface '{}' spans too many tiles ({} x {}); raise cellSize or tileSize",
                   label, in.tilesX, in.tilesY);
        return out;
    }

    // Bin triangles into the tiles their footprint (grown by the tile border) touches.
    in.trianglesOfTile.assign(static_cast<size_t>(in.tilesX * in.tilesY), {});
    const float border = cfg.borderSize * cfg.cs;
    for (int t = 0; t < triCount; ++t) {
        float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
        for (int k = 0; k < 3; ++k) {
            const float* v = in.verts + in.tris[t * 3 + k] * 3;
            minX = std::min(minX, v[0]);
            maxX = std::max(maxX, v[0]);
            minZ = std::min(minZ, v[2]);
            maxZ = std::max(maxZ, v[2]);
        }
        // With 16-unit tiles and a border of 1.25, a triangle from x 15 to 15.5 reaches from 13.75
        // to 16.75 and goes into tiles 0 and 1. At the map's edge the border gives tile -1 or one
        // past the last, hence the clamp.
        const int x0 = std::clamp(static_cast<int>(std::floor((minX - border - cfg.bmin[0]) / in.tileWorld)),
                                  0, in.tilesX - 1);
        const int x1 = std::clamp(static_cast<int>(std::floor((maxX + border - cfg.bmin[0]) / in.tileWorld)),
                                  0, in.tilesX - 1);
        const int z0 = std::clamp(static_cast<int>(std::floor((minZ - border - cfg.bmin[2]) / in.tileWorld)),
                                  0, in.tilesY - 1);
        const int z1 = std::clamp(static_cast<int>(std::floor((maxZ + border - cfg.bmin[2]) / in.tileWorld)),
                                  0, in.tilesY - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                in.trianglesOfTile[static_cast<size_t>(z * in.tilesX + x)].push_back(t);
    }

    const int tileCount = in.tilesX * in.tilesY;
    // Sized up front, so the vector never moves while threads write to different elements.
    std::vector<std::vector<unsigned char>> built(static_cast<size_t>(tileCount));
    std::vector<std::string> errors;
    std::mutex errorLock;
    std::atomic<int> next{0};
    auto worker = [&] {
        BuildContext ctx(label);
        // Each increment hands out a tile number once, so a thread with cheap tiles simply takes
        // more. With 3 tiles per row, number 7 is x 1, y 2.
        for (int i = next++; i < tileCount; i = next++)
            built[static_cast<size_t>(i)] = BuildTile(in, i % in.tilesX, i / in.tilesX, ctx);
        std::lock_guard<std::mutex> lock(errorLock);
        errors.insert(errors.end(), ctx.errors.begin(), ctx.errors.end());
    };
    // hardware_concurrency may return 0; the clamp below turns that into one thread.
    const int wanted = maxThreads > 0 ? maxThreads : static_cast<int>(std::thread::hardware_concurrency());
    const int threads = std::clamp(wanted, 1, std::min(8, tileCount));
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread runs the worker too.
    for (int i = 1; i < threads; ++i)
        pool.emplace_back(worker);
    worker();
    // built and errors may be read only after every thread has finished.
    for (std::thread& t : pool)
        t.join();
    for (const std::string& e : errors)
        Log::Error("[navigation] surface '{}': {}", label, e);

    rcVcopy(out.origin, cfg.bmin);
    rcVcopy(out.boundsMin, cfg.bmin);
    rcVcopy(out.boundsMax, cfg.bmax);
    out.tileWidth = in.tileWorld;
    out.tileHeight = in.tileWorld;
    out.maxTiles = 1 << tileBits;
    // Takes the bits the tile index left over: with 5 tile bits, 2^17 = 131072 polygons.
    out.maxPolysPerTile = 1 << (22 - tileBits);
    for (int i = 0; i < tileCount; ++i) {
        // Skipped tiles leave gaps in the grid, which is why each entry carries its own
        // coordinates.
        if (built[static_cast<size_t>(i)].empty()) continue;
        out.tiles.push_back({i % in.tilesX, i / in.tilesX, std::move(built[static_cast<size_t>(i)])});
    }
    return out;
}
