/*
 * Gives each world its navigation: it holds meshes built from surfaces, answers position and path
 * queries on them, and walks agents through a Detour crowd kept per mesh. Surfaces, agents and
 * obstacles register by pointer and refer to their mesh by id, so the id is looked up again
 * wherever the mesh is needed. Meshes are built lazily, when a step or query flushes the pending
 * ones. Each step feeds outside moves and settings into the crowds, updates them, puts fixed
 * members back, pushes walkers clear of them and only then writes the results to agents and their
 * transforms.
 */
#include "platform/navigation/NavigationSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace {
// A longer path is cut at this many polygons and then reads as partial, because its last polygon
// is not the target's.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
constexpr int kFirstCrowdCapacity = 64;
// Corridor length DetourCrowd gives each agent.
constexpr int kCrowdCorridorPolys = 256;

// A polygon passes when its flags share a bit with the mask: a mask of 5 admits flags 1 and 4, and
// a mask of 0 admits nothing. Detour's flags are 16 bits wide, so the upper half of the mask is
// dropped.
dtQueryFilter AreaFilter(int areaMask) {
    dtQueryFilter f;
    f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFF));
    f.setExcludeFlags(0);
    return f;
}

void ToFloats(Vector3 v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vector3 FromFloats(const float* f) {
    return Vector3(f[0], f[1], f[2]);
}

// Zero-padded to 16 digits, plus the terminator, so each key gives a file name of the same length:
// 255 becomes 00000000000000ff.
std::string Hex(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof(buf), "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Closer than this to the path's end counts as there, so braking that eases in ends.
float ArrivalSlack(const NavMeshAgent& a) {
    // A radius of 0.5 gives 0.025. A radius of 0.1 would give 0.005, so the floor of 0.01 applies.
    return std::max(0.01f, a.radius * 0.05f);
}
}  // namespace

// Creates the world's system on first use, so a caller needs no separate setup step.
NavigationSystem& NavigationSystem::Of(World& world) {
    if (NavigationSystem* s = world.GetSystem<NavigationSystem>()) return *s;
    return world.AddSystem<NavigationSystem>();
}

// The components can outlive the system, so their back pointers, crowd slots and mesh ids are
// cleared here. Otherwise they would go on referring to crowds and meshes that are gone.
NavigationSystem::~NavigationSystem() {
    for (NavMeshAgent* a : agents) {
        a->system = nullptr;
        a->crowdIndex = -1;
        a->meshId = 0;
    }
    for (NavMeshObstacle* o : obstacles) {
        o->system = nullptr;
        o->crowdIndex = -1;
        o->meshId = 0;
    }
    for (Surface& s : surfaces)
        s.component->system = nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Surfaces

void NavigationSystem::AddSurface(NavMeshSurface* surface) {
    for (Surface& s : surfaces)
        if (s.component == surface) return;
    // Registered with no mesh and marked pending. The geometry is collected by the first
    // FlushBuilds, so colliders and settings changed between enabling and that moment still count.
    surfaces.push_back(Surface{surface, nullptr, true});
}

void NavigationSystem::RemoveSurface(NavMeshSurface* surface) {
    for (size_t i = 0; i < surfaces.size(); ++i) {
        if (surfaces[i].component != surface) continue;
        // Must come before the erase: agents and obstacles drop the mesh id and crowd slot while
        // the entry is still there. They are not placed again, so the agents' paths end here.
        if (surfaces[i].mesh) DetachAgents(surfaces[i].mesh->id(), false);
        surfaces.erase(surfaces.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void NavigationSystem::RebuildSurface(NavMeshSurface* surface) {
    for (Surface& s : surfaces) {
        if (s.component != surface) continue;
        // The id is taken before Build, which destroys the old mesh. In between, MeshById finds
        // nothing for the old id. Agents are moved over only afterwards, when the new mesh can be
        // found.
        const uint64_t oldId = s.mesh ? s.mesh->id() : 0;
        Build(s);
        if (oldId) DetachAgents(oldId, true);
        return;
    }
}

// May build pending surfaces inside the call. The result is null for an unregistered surface or
// one without a mesh, and the pointer lasts only until that surface is rebuilt or removed.
const LoadedNavMesh* NavigationSystem::SurfaceMesh(const NavMeshSurface* surface) {
    FlushBuilds();
    for (Surface& s : surfaces)
        if (s.component == surface) return s.mesh.get();
    return nullptr;
}

void NavigationSystem::FlushBuilds() {
    for (size_t i = 0; i < surfaces.size(); ++i)
        if (surfaces[i].pending) Build(surfaces[i]);
}

// Front is most recently used. The splice relinks the hit to the front without copying the data,
// so the entry that Remember drops is the one unused for longest.
std::shared_ptr<const NavMeshData> NavigationSystem::CachedData(uint64_t key) {
    for (auto it = memoryCache.begin(); it != memoryCache.end(); ++it) {
        if (it->key != key) continue;
        memoryCache.splice(memoryCache.begin(), memoryCache, it);
        return memoryCache.front().data;
    }
    return nullptr;
}

void NavigationSystem::Remember(std::shared_ptr<const NavMeshData> data) {
    // A limit of 0 turns the memory cache off.
    if (memoryCacheEntries == 0) return;
    // Braced initialisers run left to right, so the key is read before data is moved from. Passing
    // the two as ordinary function arguments would lose that guarantee.
    memoryCache.push_front(CachedBuild{data->key, std::move(data)});
    // With a limit of 2 and B, A stored, adding C gives C, B, A, and A is dropped. Meshes already
    // made from a dropped entry are separate objects and stay.
    while (memoryCache.size() > memoryCacheEntries)
        memoryCache.pop_back();
}

// Tries the memory cache, then the disk cache, then a real build. The key covers geometry and
// settings, so a change in either leads to another entry rather than a stale mesh.
void NavigationSystem::Build(Surface& s) {
    // Cleared before any work, so a surface whose build fails is not tried again by each later
    // query. RebuildSurface is the way to try again.
    s.pending = false;
    NavMeshSurface& c = *s.component;
    const std::string label = c.gameObject()->name();
    const NavMeshSourceGeometry geometry = c.CollectSourceGeometry();
    // Only a warning: the build goes on with the empty geometry, and queries pass over a mesh that
    // reports itself empty.
    if (geometry.TriangleCount() == 0)
        Log::Warning("[navigation] surface '{}' has no walkable geometry", label);
    const uint64_t key = NavMeshBuilder::Key(geometry, c.settings);

    std::shared_ptr<const NavMeshData> data = CachedData(key);
    bool fromCache = data != nullptr;
    // An empty path stands for no disk cache and switches off both the load and the save below.
    const std::filesystem::path file =
        cacheDirectory.empty() ? std::filesystem::path() : cacheDirectory / (Hex(key) + ".navmesh");
    if (!data && !file.empty()) {
        if (std::optional<NavMeshData> loaded = NavMeshData::Load(file, key)) {
            data = std::make_shared<const NavMeshData>(std::move(*loaded));
            fromCache = true;
            // A disk hit goes into the memory cache too, so the next build with this key does not
            // read the file.
            Remember(data);
        }
    }
    // The old mesh goes first, together with its crowd. If nothing below succeeds, the surface is
    // left with no mesh.
    s.mesh.reset();
    if (data) s.mesh = LoadedNavMesh::Create(*data, c.settings, label);
    // Reached both when no cache had the key and when the cached data could not be loaded. The
    // second case falls through to a fresh build instead of leaving the surface without a mesh.
    if (!s.mesh) {
        if (fromCache)
            Log::Warning("[navigation] cached mesh for surface '{}' was rejected, rebuilding", label);
        auto built = std::make_shared<NavMeshData>(NavMeshBuilder::Build(geometry, c.settings, label));
        fromCache = false;
        s.mesh = LoadedNavMesh::Create(*built, c.settings, label);
        if (s.mesh) {
            if (!file.empty()) built->Save(file);
            // Goes in front of a rejected entry with the same key, so the next lookup finds the
            // good one first. The file is likewise written under the same name.
            Remember(built);
        } else {
            Log::Error("[navigation] surface '{}' could not be loaded; it has no mesh", label);
        }
    }
    c.fromCache = fromCache;
}

// Returns null for id 0 and for the id of a mesh that is gone, which is how a stale id held by an
// agent or obstacle is noticed.
LoadedNavMesh* NavigationSystem::MeshById(uint64_t id) const {
    if (id == 0) return nullptr;
    for (const Surface& s : surfaces)
        if (s.mesh && s.mesh->id() == id) return s.mesh.get();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Queries

LoadedNavMesh* NavigationSystem::NearestMesh(Vector3 point, float maxDistance, const dtQueryFilter& filter,
                                             uint32_t& poly, Vector3& nearest) {
    // Has to run before pointers are gathered: a build replaces a surface's mesh. Nothing in the
    // loop below builds, so the raw pointers in order stay valid.
    FlushBuilds();
    LoadedNavMesh* best = nullptr;
    float bestDistance = maxDistance;
    // Nearer bounding boxes first, so a far surface is usually ruled out by its box alone.
    std::vector<std::pair<float, LoadedNavMesh*>> order;
    for (Surface& s : surfaces)
        if (s.mesh && !s.mesh->empty())
            order.emplace_back(s.mesh->BoundsDistanceSquared(point), s.mesh.get());
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [boundsSq, mesh] : order) {
        // Boxes are sorted, so the first one out of reach ends the search. With a best hit 3 away,
        // a box at squared distance 16 is beyond 9 and stops it, while one at 4 is still searched.
        // Without a hit, each mesh gets its turn.
        if (best && boundsSq > bestDistance * bestDistance) break;
        uint32_t ref = 0;
        Vector3 p;
        // The search range shrinks to the best distance so far, so later meshes are asked only for
        // something nearer. On a tie the earlier mesh is kept.
        if (!mesh->Nearest(point, bestDistance, filter, ref, p)) continue;
        const float d = Vector3::Distance(p, point);
        if (!best || d < bestDistance) {
            best = mesh;
            bestDistance = d;
            poly = ref;
            nearest = p;
        }
    }
    // When this is null, poly and nearest are left as the caller had them.
    return best;
}

// The hit is reset first, so a failed call leaves no old values in it.
bool NavigationSystem::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    const dtQueryFilter filter = AreaFilter(areaMask);
    uint32_t poly = 0;
    Vector3 p;
    LoadedNavMesh* mesh = NearestMesh(source, maxDistance, filter, poly, p);
    if (!mesh) return false;
    unsigned char area = 0;
    mesh->mesh()->getPolyArea(poly, &area);
    hit.position = p;
    hit.distance = Vector3::Distance(p, source);
    // The mask has one bit for the area found: area 3 gives 8.
    hit.mask = 1 << area;
    hit.hit = true;
    return true;
}

// Plans within one mesh. The target is pulled to the nearest point this mesh allows under the
// filter, so a target over another surface leads to the closest place here. False means no usable
// path, and end is then unwritten.
bool NavigationSystem::FindPath(LoadedNavMesh& mesh, uint32_t startPoly, Vector3 start, Vector3 target,
                                const dtQueryFilter& filter, std::vector<uint32_t>& polys, Vector3& end,
                                bool& partial) {
    polys.clear();
    uint32_t endPoly = 0;
    Vector3 endPoint;
    if (!mesh.Nearest(target, NavMesh::Unlimited, filter, endPoly, endPoint)) return false;
    float s[3], e[3];
    ToFloats(start, s);
    ToFloats(endPoint, e);
    // The scratch buffer is shared between calls, so the result is copied into polys, where the
    // next search cannot overwrite it.
    scratchPolys.resize(kMaxPathPolys);
    int count = 0;
    const dtStatus st =
        mesh.query()->findPath(startPoly, endPoly, s, e, &filter, scratchPolys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(st) || count == 0) return false;
    polys.assign(scratchPolys.begin(), scratchPolys.begin() + count);
    partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys.back() != endPoly;
    // Detour ends an unreachable path at the polygon it found closest to the goal. The end point
    // moves onto that polygon too; otherwise the path would aim at a point its last polygon does
    // not contain.
    if (polys.back() != endPoly) {
        float closest[3];
        if (dtStatusSucceed(mesh.query()->closestPointOnPoly(polys.back(), e, closest, nullptr)))
            endPoint = FromFloats(closest);
    }
    // A target well off the mesh (in the air, beyond an edge) is reached only as far as the mesh goes.
    const NavMeshBuildSettings& bs = mesh.settings();
    // With an agent height of 2 and a radius of 0.5 the limit is 2, so a target 5 above the floor
    // reads as partial although its nearest polygon was reached.
    if (Vector3::Distance(endPoint, target) > std::max(bs.agentHeight, bs.agentRadius * 2.0f)) partial = true;
    end = endPoint;
    return true;
}

// Starts from the mesh nearest the source, at any distance. The polygons and mesh id are stored
// beside the corners so that SetAgentPath can follow this path without searching again. On failure
// the polygons are cleared, so no half-made path stays behind.
bool NavigationSystem::CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) {
    path.ClearCorners();
    const dtQueryFilter filter = AreaFilter(areaMask);
    uint32_t startPoly = 0;
    Vector3 start;
    LoadedNavMesh* mesh = NearestMesh(source, NavMesh::Unlimited, filter, startPoly, start);
    if (!mesh) return false;
    Vector3 end;
    bool partial = false;
    if (!FindPath(*mesh, startPoly, start, target, filter, path.polygons, end, partial)) {
        path.polygons.clear();
        return false;
    }
    float s[3], e[3];
    ToFloats(start, s);
    ToFloats(end, e);
    std::vector<float> straight(kMaxCorners * 3);
    int count = 0;
    if (dtStatusFailed(mesh->query()->findStraightPath(
            s, e, path.polygons.data(), static_cast<int>(path.polygons.size()), straight.data(), nullptr,
            nullptr, &count, kMaxCorners)) ||
        count == 0) {
        path.polygons.clear();
        return false;
    }
    path.corners.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        path.corners.push_back(FromFloats(&straight[static_cast<size_t>(i) * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    path.meshId = mesh->id();
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Agents

int NavigationSystem::movingAgentCount() const {
    // An agent that is braking still counts until it parks. One that has been placed but has no
    // crowd slot does not.
    int n = 0;
    for (NavMeshAgent* a : agents)
        if (a->crowdIndex >= 0 && !a->parked) ++n;
    return n;
}

void NavigationSystem::AddAgent(NavMeshAgent* agent) {
    if (std::find(agents.begin(), agents.end(), agent) == agents.end()) agents.push_back(agent);
    agent->pathActive = false;
    agent->arrived = false;
    agent->status = NavMeshPathStatus::PathInvalid;
    agent->currentVelocity = Vector3::zero();
    // Without a mesh the agent stays registered and seekPlacement makes it try again, on each step
    // and when it is given a destination or path.
    if (!PlaceAgent(*agent, agent->transform()->position(), true)) {
        agent->seekPlacement = true;
        Log::Warning("[navigation] agent '{}' found no navigation mesh; it waits for one",
                     agent->gameObject()->name());
    }
}

void NavigationSystem::RemoveAgent(NavMeshAgent* agent) {
    auto it = std::find(agents.begin(), agents.end(), agent);
    if (it == agents.end()) return;
    // Must come before meshId is cleared, since the crowd holding the slot is found through it.
    LeaveCrowd(*agent);
    agents.erase(it);
    agent->meshId = 0;
    agent->seekPlacement = false;
    agent->pathActive = false;
    agent->arrived = false;
    agent->currentVelocity = Vector3::zero();
}

// Puts the agent on the nearest mesh and takes it out of its old crowd. It does not join the new
// one here; that waits until a path is planned. With dropPath false, an active path is planned
// again from the new spot.
bool NavigationSystem::PlaceAgent(NavMeshAgent& agent, Vector3 where, bool dropPath) {
    // Uses the old meshId to find the crowd, so it has to precede the assignment below.
    LeaveCrowd(agent);
    agent.currentVelocity = Vector3::zero();
    const dtQueryFilter filter = AreaFilter(NavMesh::AllAreas);
    uint32_t poly = 0;
    Vector3 p;
    LoadedNavMesh* mesh = NearestMesh(where, NavMesh::Unlimited, filter, poly, p);
    if (!mesh) {
        agent.meshId = 0;
        agent.pathActive = false;
        return false;
    }
    agent.meshId = mesh->id();
    agent.seekPlacement = false;
    agent.simulatedPosition = p;
    agent.steering = p;
    if (agent.updatePosition) agent.transform()->SetPosition(p);
    // Read back from the transform, after the write, so that Step compares later changes with what
    // the transform really holds and does not take this write for an outside move.
    agent.lastWritten = agent.transform()->position();
    agent.writtenVersion = agent.transform()->version();
    if (dropPath || !agent.pathActive) {
        agent.pathActive = false;
        agent.arrived = false;
        agent.status = NavMeshPathStatus::PathInvalid;
        agent.cachedRemaining = 0.0f;
    } else {
        // Aims at the point first asked for, not at the old path's end: that end was fitted to the
        // earlier mesh or start, and the new one may get closer.
        PlanFromAgent(agent, agent.destinationPoint);
    }
    return true;
}

// Makes sure one more member fits, creating or replacing the crowd if needed. Replacing it changes
// the slots of members already in it, so an index or crowd pointer read before this call must not
// be used after it.
bool NavigationSystem::EnsureCrowdRoom(LoadedNavMesh& mesh, float radius) {
    int members = 0;
    float maxRadius = std::max(mesh.settings().agentRadius, radius);
    for (NavMeshAgent* a : agents) {
        if (a->meshId != mesh.id()) continue;
        maxRadius = std::max(maxRadius, a->radius);
        if (a->crowdIndex >= 0) ++members;
    }
    for (NavMeshObstacle* o : obstacles) {
        if (o->meshId != mesh.id()) continue;
        maxRadius = std::max(maxRadius, o->radius);
        if (o->crowdIndex >= 0) ++members;
    }
    if (mesh.crowd() && members + 1 <= mesh.crowdCapacity()) return true;
    // A new crowd forgets everyone, so its members join again: walkers plan afresh towards their ends,
    // agents at rest park again, obstacles come back on the next step.
    std::vector<NavMeshAgent*> rejoin;
    for (NavMeshAgent* a : agents)
        if (a->meshId == mesh.id() && a->crowdIndex >= 0) {
            a->crowdIndex = -1;
            rejoin.push_back(a);
        }
    for (NavMeshObstacle* o : obstacles)
        if (o->meshId == mesh.id()) o->crowdIndex = -1;
    // No crowd yet gives 64, a full 64 gives 128, then 256. Doubling keeps these costly
    // replacements rare as members are added.
    const int capacity = std::max(kFirstCrowdCapacity, mesh.crowdCapacity() * 2);
    mesh.DropCrowd();
    // Sized for twice the widest radius found, which leaves headroom for wider members that join
    // later.
    if (!mesh.EnsureCrowd(capacity, maxRadius * 2.0f)) return false;
    for (NavMeshAgent* a : rejoin) {
        if (a->pathActive && !a->arrived) {
            // Joining comes back through EnsureCrowdRoom, which now finds a crowd with room and
            // returns at once, so the recursion goes no deeper.
            PlanFromAgent(*a, a->pathEnd);
        } else {
            const bool wasParked = a->parked;
            if (JoinCrowd(*a, mesh)) {
                // JoinCrowd gives a fresh member with no memory of being at rest, so the parked
                // state is restored and the zero velocity asked for again.
                a->parked = wasParked;
                Brake(*a);
            }
        }
    }
    return true;
}

// Called when a path is set rather than on placement, so an agent that has not yet been sent
// anywhere holds no slot. Does nothing if the agent is already a member, and returns false if no
// slot could be had.
bool NavigationSystem::JoinCrowd(NavMeshAgent& agent, LoadedNavMesh& mesh) {
    if (agent.crowdIndex >= 0) return true;
    if (!EnsureCrowdRoom(mesh, agent.radius)) return false;
    if (agent.crowdIndex >= 0) return true;
    dtCrowdAgentParams params;
    std::memset(&params, 0, sizeof(params));
    params.radius = agent.radius;
    params.height = agent.height;
    params.maxAcceleration = agent.acceleration;
    params.maxSpeed = agent.speed;
    // The ranges scale with the radius: 0.5 looks for neighbours within 3 and for path shortcuts
    // within 15.
    params.collisionQueryRange = agent.radius * 6.0f;
    params.pathOptimizationRange = agent.radius * 30.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 0;
    params.separationWeight = 2.0f;
    params.queryFilterType = 0;
    float pos[3];
    ToFloats(agent.simulatedPosition, pos);
    agent.crowdIndex = mesh.crowd()->addAgent(pos, &params);
    return agent.crowdIndex >= 0;
}

// Leaves meshId alone, so the agent is still on its mesh without a crowd slot. Does nothing for an
// agent that is not a member.
void NavigationSystem::LeaveCrowd(NavMeshAgent& agent) {
    if (agent.crowdIndex < 0) return;
    if (LoadedNavMesh* mesh = MeshById(agent.meshId))
        if (mesh->crowd()) mesh->crowd()->removeAgent(agent.crowdIndex);
    agent.crowdIndex = -1;
    agent.parked = false;
}

// Hands the crowd a finished path instead of a target to plan for, so the agent can follow it from
// the next update. The first polygon must be the one the agent stands in, and count must be at
// least 1 since the last polygon is read.
void NavigationSystem::ApplyCorridor(NavMeshAgent& agent, LoadedNavMesh& mesh, const uint32_t* polys,
                                     int count, Vector3 end, bool partial) {
    dtCrowdAgent* ag = mesh.crowd()->getEditableAgent(agent.crowdIndex);
    const int kept = std::min(count, kCrowdCorridorPolys);
    float e[3];
    ToFloats(end, e);
    ag->corridor.setCorridor(e, polys, kept);
    ag->boundary.reset();
    ag->partial = partial;
    // A corridor cut short keeps the true end as its target, so the crowd plans the rest as it nears the cut.
    ag->targetRef = polys[count - 1];
    dtVcopy(ag->targetPos, e);
    // These fields tell the crowd that the target is settled: no search is queued and no replan is
    // due. A leftover request could otherwise replace the corridor just set.
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.0f;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    agent.pathEnd = end;
    agent.pathActive = true;
    agent.arrived = false;
    agent.parked = false;
    agent.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    agent.cachedRemaining = Vector3::Distance(agent.simulatedPosition, end);
    // The straight distance is only a lower bound when the path bends, so it is not marked as
    // known and Step will not slow the agent on account of it.
    agent.remainingKnown = false;
    // Has to be last, because braking replaces the target state set above. The path is remembered
    // on the agent, and AgentStoppedChanged picks it up on release.
    if (agent.stopped) Brake(agent);
}

// Plans from where the crowd has the agent, not from its transform, so that the new corridor
// begins in the polygon the crowd already holds. If the search fails, the agent brakes and its
// path reads as invalid.
bool NavigationSystem::PlanFromAgent(NavMeshAgent& agent, Vector3 target) {
    LoadedNavMesh* mesh = MeshById(agent.meshId);
    if (!mesh || !JoinCrowd(agent, *mesh)) return false;
    const dtCrowdAgent* ag = mesh->crowd()->getAgent(agent.crowdIndex);
    uint32_t startPoly = ag->corridor.getFirstPoly();
    Vector3 start = FromFloats(ag->npos);
    const dtQueryFilter& filter = *mesh->crowd()->getFilter(0);
    // Polygon 0 means the crowd has no position on the mesh for this agent, so one is looked up
    // from the simulated position.
    if (!startPoly) {
        if (!mesh->Nearest(agent.simulatedPosition, NavMesh::Unlimited, filter, startPoly, start))
            return false;
    }
    std::vector<uint32_t> polys;
    Vector3 end;
    bool partial = false;
    if (!FindPath(*mesh, startPoly, start, target, filter, polys, end, partial)) {
        agent.pathActive = false;
        agent.status = NavMeshPathStatus::PathInvalid;
        Brake(agent);
        return false;
    }
    ApplyCorridor(agent, *mesh, polys.data(), static_cast<int>(polys.size()), end, partial);
    return true;
}

bool NavigationSystem::SetAgentDestination(NavMeshAgent& agent, Vector3 target) {
    // Gives a waiting agent a chance now, so it can be sent off in the same frame a mesh appears
    // instead of after the next step.
    if (agent.seekPlacement) PlaceAgent(agent, agent.transform()->position(), true);
    if (!agent.isOnNavMesh()) return false;
    agent.destinationPoint = target;
    return PlanFromAgent(agent, target);
}

// Follows a path worked out earlier. An invalid or empty path also ends the one the agent was on.
bool NavigationSystem::SetAgentPath(NavMeshAgent& agent, const NavMeshPath& path) {
    if (path.status == NavMeshPathStatus::PathInvalid || path.corners.empty()) {
        ResetAgentPath(agent);
        return false;
    }
    if (agent.seekPlacement) PlaceAgent(agent, agent.transform()->position(), true);
    if (!agent.isOnNavMesh()) return false;
    LoadedNavMesh* mesh = MeshById(agent.meshId);
    agent.destinationPoint = path.corners.back();
    // Polygon references only mean something in the mesh they came from, so the stored ones are
    // used only when the mesh id still matches.
    if (mesh && path.meshId == mesh->id() && !path.polygons.empty() && JoinCrowd(agent, *mesh)) {
        const uint32_t first = mesh->crowd()->getAgent(agent.crowdIndex)->corridor.getFirstPoly();
        auto at = std::find(path.polygons.begin(), path.polygons.end(), first);
        if (first && at != path.polygons.end()) {
            // Only the part from the agent's polygon on is used: for polygons 10, 11, 12, 13 and
            // an agent in 12, the corridor is 12, 13. An agent standing off the path gets a new
            // plan to its last corner instead.
            ApplyCorridor(agent, *mesh, &*at, static_cast<int>(path.polygons.end() - at), path.corners.back(),
                          path.status == NavMeshPathStatus::PathPartial);
            return true;
        }
    }
    return PlanFromAgent(agent, path.corners.back());
}

// Asks the crowd for zero velocity, so the agent slows within its acceleration instead of halting
// at once. This replaces the crowd's path target, so walking on afterwards takes a new plan.
void NavigationSystem::Brake(NavMeshAgent& agent) {
    if (agent.crowdIndex < 0) return;
    if (LoadedNavMesh* mesh = MeshById(agent.meshId)) {
        const float zero[3] = {0, 0, 0};
        mesh->crowd()->requestMoveVelocity(agent.crowdIndex, zero);
    }
}

void NavigationSystem::ResetAgentPath(NavMeshAgent& agent) {
    agent.pathActive = false;
    agent.arrived = false;
    agent.status = NavMeshPathStatus::PathInvalid;
    agent.cachedRemaining = 0.0f;
    Brake(agent);
}

void NavigationSystem::AgentStoppedChanged(NavMeshAgent& agent) {
    if (agent.stopped) {
        Brake(agent);
    } else if (agent.pathActive && !agent.arrived) {
        // Braking dropped the crowd's target, so resuming searches again from wherever the agent
        // came to rest.
        PlanFromAgent(agent, agent.pathEnd);
    }
}

// Works out the walking distance left along the corridor's corners, and falls back to the straight
// line when there is no crowd slot or the corner search fails. It writes its results through a
// const agent, as these fields are a cache.
void NavigationSystem::WorkOutRemaining(const NavMeshAgent& agent) {
    agent.remainingKnown = true;
    LoadedNavMesh* mesh = MeshById(agent.meshId);
    if (!mesh || agent.crowdIndex < 0) {
        agent.cachedRemaining = Vector3::Distance(agent.simulatedPosition, agent.pathEnd);
        return;
    }
    const dtPathCorridor& corridor = mesh->crowd()->getAgent(agent.crowdIndex)->corridor;
    std::vector<float> straight(kMaxCorners * 3);
    int count = 0;
    if (dtStatusFailed(mesh->query()->findStraightPath(
            corridor.getPos(), corridor.getTarget(), corridor.getPath(), corridor.getPathCount(),
            straight.data(), nullptr, nullptr, &count, kMaxCorners))) {
        agent.cachedRemaining = Vector3::Distance(agent.simulatedPosition, agent.pathEnd);
        return;
    }
    float total = 0.0f;
    Vector3 from = agent.simulatedPosition;
    for (int i = 0; i < count; ++i) {
        const Vector3 c = FromFloats(&straight[static_cast<size_t>(i) * 3]);
        total += Vector3::Distance(from, c);
        from = c;
    }
    agent.cachedRemaining = total;
}

// Clears what refers to a mesh that is going or already gone. Obstacles need nothing more, because
// PinObstacles looks for their mesh afresh on each step.
void NavigationSystem::DetachAgents(uint64_t meshId, bool placeAgain) {
    for (NavMeshObstacle* o : obstacles)
        if (o->meshId == meshId) {
            o->crowdIndex = -1;
            o->meshId = 0;
        }
    for (NavMeshAgent* a : agents) {
        if (a->meshId != meshId) continue;
        a->crowdIndex = -1;  // the crowd went with the mesh
        a->parked = false;
        a->meshId = 0;
        a->currentVelocity = Vector3::zero();
        if (placeAgain) {
            // Starts from the simulated position, since the transform may be elsewhere when the
            // agent does not write it. The path is kept and planned again on the new mesh.
            PlaceAgent(*a, a->simulatedPosition, false);
        } else {
            a->pathActive = false;
            a->arrived = false;
            a->status = NavMeshPathStatus::PathInvalid;
        }
    }
}

// Takes a position set by other code into the simulation before the crowd moves. Without this,
// ReadBack would put the object back where the crowd last had it.
void NavigationSystem::NoticeOutsideMove(NavMeshAgent& agent, Vector3 position) {
    LoadedNavMesh* mesh = MeshById(agent.meshId);
    const float jump = Vector3::Distance(position, agent.simulatedPosition);
    // A long jump is a teleport: find the surface anew and plan again from there.
    if (!mesh || jump > agent.radius * 4.0f) {
        PlaceAgent(agent, position, false);
        return;
    }
    const dtQueryFilter filter = AreaFilter(NavMesh::AllAreas);
    if (agent.crowdIndex >= 0) {
        dtCrowdAgent* ag = mesh->crowd()->getEditableAgent(agent.crowdIndex);
        float p[3];
        ToFloats(position, p);
        // The corridor moves along the mesh surface, so a push through an edge stops at the edge.
        // If it fails, the simulated position is kept, and ReadBack later returns the transform to
        // it.
        if (ag->corridor.getPathCount() > 0 && ag->corridor.movePosition(p, mesh->query(), &filter)) {
            dtVcopy(ag->npos, ag->corridor.getPos());
            agent.simulatedPosition = FromFloats(ag->npos);
        }
    } else {
        uint32_t poly = 0;
        Vector3 p;
        if (mesh->Nearest(position, NavMesh::Unlimited, filter, poly, p)) agent.simulatedPosition = p;
    }
    // Records the raw position, not the fitted one, so the same move is not noticed twice.
    agent.lastWritten = position;
    agent.writtenVersion = agent.transform()->version();
    if (agent.pathActive && (agent.crowdIndex < 0 || agent.parked)) {
        // At rest, nothing else keeps the distance left up to date before this step moves it.
        agent.cachedRemaining = Vector3::Distance(agent.simulatedPosition, agent.pathEnd);
        agent.remainingKnown = true;
        KeepArrival(agent);
    }
}

void NavigationSystem::KeepArrival(NavMeshAgent& agent) {
    // Uses the same limit as the arrival test in ReadBack, so an agent resting within it does not
    // flip between arrived and walking.
    if (!agent.arrived || agent.cachedRemaining <= agent.stoppingDistance + ArrivalSlack(agent)) return;
    // Pushed or moved off its stop: it is no longer there, so it walks back rather than reading as arrived.
    agent.arrived = false;
    // A stopped agent loses its arrival but stays put; AgentStoppedChanged plans the way back once
    // it is released.
    if (!agent.stopped) PlanFromAgent(agent, agent.pathEnd);
}

// Copies one agent's crowd state out, decides arrival, writes the transform and parks it when at
// rest. It relies on the crowd update and the corrections after it being finished.
void NavigationSystem::ReadBack(NavMeshAgent& agent, LoadedNavMesh& mesh, float dt) {
    const dtCrowdAgent* ag = mesh.crowd()->getAgent(agent.crowdIndex);
    agent.simulatedPosition = FromFloats(ag->npos);
    agent.currentVelocity = FromFloats(ag->vel);
    agent.steering = ag->ncorners > 0 ? FromFloats(ag->cornerVerts) : agent.simulatedPosition;

    if (agent.pathActive && !agent.arrived) {
        // The crowd keeps the next few corners; when the end is among them the sum is exact, else it is
        // at least that and the end is beyond braking distance anyway.
        float remaining = 0.0f;
        Vector3 from = agent.simulatedPosition;
        // No corners means nothing lies ahead to steer by, so the straight distance below stands
        // in for the sum and counts as exact.
        bool endSeen = ag->ncorners == 0;
        for (int i = 0; i < ag->ncorners; ++i) {
            const Vector3 c = FromFloats(&ag->cornerVerts[i * 3]);
            remaining += Vector3::Distance(from, c);
            from = c;
            if (ag->cornerFlags[i] & DT_STRAIGHTPATH_END) endSeen = true;
        }
        if (ag->ncorners == 0) remaining = Vector3::Distance(agent.simulatedPosition, agent.pathEnd);
        agent.cachedRemaining = remaining;
        // Step brakes ahead of the end only when this is true. A sum that stops at an intermediate
        // corner would slow the agent too early.
        agent.remainingKnown = endSeen;
        if (endSeen && remaining <= agent.stoppingDistance + ArrivalSlack(agent)) {
            agent.arrived = true;
            Brake(agent);
        }
    } else if (agent.pathActive) {
        agent.cachedRemaining = Vector3::Distance(agent.simulatedPosition, agent.pathEnd);
        agent.remainingKnown = true;
        KeepArrival(agent);
    }

    Transform* t = agent.transform();
    if (agent.updatePosition) {
        t->SetPosition(agent.simulatedPosition);
        agent.lastWritten = agent.simulatedPosition;
    }
    const Vector3 flat(agent.currentVelocity.x, 0.0f, agent.currentVelocity.z);
    // Turning follows the horizontal velocity only, so slopes do not tilt the agent. Below a speed
    // of 0.001 the direction is mostly noise and the rotation is left alone.
    if (agent.updateRotation && flat.sqrMagnitude() > 1e-6f && dt > 0.0f) {
        t->SetRotation(Quaternion::RotateTowards(t->rotation(), Quaternion::LookRotation(flat),
                                                 agent.angularSpeed * dt));
    }
    // Step has already looked at any move from outside, so the version now is ours.
    agent.writtenVersion = t->version();

    // Braking agents park once at rest: they stay in the crowd for others to walk around, pinned in place.
    const bool braking = !agent.pathActive || agent.arrived || agent.stopped;
    // A speed of 3.5 parks below 0.035; for very slow agents the floor of 0.001 applies. A new
    // corridor or leaving the crowd clears the flag.
    if (braking && agent.currentVelocity.magnitude() <= std::max(1e-3f, agent.speed * 0.01f)) {
        agent.parked = true;
        agent.currentVelocity = Vector3::zero();
    }
}

void NavigationSystem::Step(float dt) {
    // Comes before the time check, so pending meshes are built even while time stands still.
    FlushBuilds();
    if (dt <= 0.0f) return;
    // Pick up waiting placements, moves made from outside, and parameter changes. The agents and their
    // transforms are fetched a few ahead: the walk mostly waited on them.
    constexpr size_t kAhead = 4;
    for (size_t i = 0; i < agents.size(); ++i) {
        // The agent itself is fetched 8 ahead and its transform 4 ahead, so the agent is likely in
        // cache by the time the next line reads its transform pointer.
        if (i + 2 * kAhead < agents.size()) __builtin_prefetch(agents[i + 2 * kAhead]);
        if (i + kAhead < agents.size()) agents[i + kAhead]->transform()->Prefetch();
        NavMeshAgent& a = *agents[i];
        if (a.seekPlacement) PlaceAgent(a, a.transform()->position(), true);
        if (!a.isOnNavMesh()) continue;
        // The version is a cheap first test, since it also changes for reasons other than a move;
        // the positions are compared only when it differs. Agents that do not write their position
        // are skipped, because their transform belongs to other code.
        if (a.updatePosition && a.transform()->version() != a.writtenVersion) {
            const Vector3 p = a.transform()->position();
            // The tolerance grows with distance from the origin, where floats get coarser: 1000
            // away it is about 0.002.
            const float tolerance = 1e-3f + 1e-6f * p.magnitude();
            if ((p - a.lastWritten).sqrMagnitude() > tolerance * tolerance) NoticeOutsideMove(a, p);
            a.writtenVersion = a.transform()->version();
        }
        if (a.crowdIndex < 0) continue;
        LoadedNavMesh* mesh = MeshById(a.meshId);
        dtCrowd* crowd = mesh->crowd();
        // Starts from the crowd's own values, so the flags and ranges given on joining stay while
        // the agent's current fields are applied on each step.
        dtCrowdAgentParams params = crowd->getAgent(a.crowdIndex)->params;
        params.radius = a.radius;
        params.height = a.height;
        params.maxAcceleration = a.acceleration;
        // Brake ahead of the end so the agent comes to rest at its stopping distance.
        float top = a.speed;
        if (a.pathActive && !a.arrived && !a.stopped && a.remainingKnown) {
            // Speed v needs v * v / (2 * a) to stop. With acceleration 8 and 1 left, the cap is
            // sqrt(16) = 4. With 0.001 left it would be about 0.13, so a speed of 5 falls back to
            // its floor of 0.25.
            const float toStop = std::max(0.0f, a.cachedRemaining - a.stoppingDistance);
            // A floor on the speed, so the last stretch is covered rather than approached forever.
            const float brake = std::sqrt(2.0f * std::max(a.acceleration, 1e-3f) * toStop);
            top = std::min(top, std::max(brake, a.speed * 0.05f));
        }
        params.maxSpeed = top;
        crowd->updateAgentParameters(a.crowdIndex, &params);
    }
    PinObstacles(dt, true);
    for (Surface& s : surfaces)
        if (s.mesh && s.mesh->crowd()) s.mesh->crowd()->update(dt, nullptr);
    // The update has moved obstacles by their velocity and by collisions, so they go back to where
    // their objects really are.
    PinObstacles(dt, false);
    for (NavMeshAgent* a : agents)
        if (a->crowdIndex >= 0 && a->parked)
            if (LoadedNavMesh* mesh = MeshById(a->meshId)) PinParked(*a, *mesh);
    // Must follow both pinning passes: overlaps are measured from the spots where the fixed
    // members finally stand.
    for (Surface& s : surfaces)
        if (s.mesh && s.mesh->crowd()) PushWalkersOffFixed(*s.mesh);
    // A separate loop, so that the corrections are finished for all members before any position
    // reaches a transform.
    for (size_t i = 0; i < agents.size(); ++i) {
        if (i + kAhead < agents.size()) agents[i + kAhead]->transform()->Prefetch();
        NavMeshAgent& a = *agents[i];
        if (a.crowdIndex < 0) continue;
        if (LoadedNavMesh* mesh = MeshById(a.meshId)) ReadBack(a, *mesh, dt);
    }
}

void NavigationSystem::PinParked(NavMeshAgent& agent, LoadedNavMesh& mesh) {
    // The crowd's collision pass pushes everyone apart; an agent at rest goes back to its spot, so only the
    // walkers give way.
    dtCrowdAgent* ag = mesh.crowd()->getEditableAgent(agent.crowdIndex);
    // ReadBack last stored this spot, or an outside move or an obstacle's push has shifted it
    // since.
    ToFloats(agent.simulatedPosition, ag->npos);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
}

void NavigationSystem::PushWalkersOffFixed(LoadedNavMesh& mesh) {
    // The crowd parts two members by moving each half the way; a fixed one went back to its spot, so the
    // walker takes the whole of it and never ends up inside.
    dtCrowd* crowd = mesh.crowd();
    // 1: an agent at rest, 2: an obstacle. Walkers keep off both; an agent at rest steps off an obstacle
    // that came onto it (the hero walking into someone's curl).
    std::vector<char>& fixed = scratchFixed;
    // One entry per crowd slot, free ones included, so crowdIndex and the neighbour indices can be
    // used directly.
    fixed.assign(static_cast<size_t>(crowd->getAgentCount()), 0);
    bool any = false;
    for (NavMeshAgent* a : agents)
        if (a->meshId == mesh.id() && a->crowdIndex >= 0 && a->parked) {
            fixed[a->crowdIndex] = 1;
            any = true;
        }
    for (NavMeshObstacle* o : obstacles)
        if (o->meshId == mesh.id() && o->crowdIndex >= 0) {
            fixed[o->crowdIndex] = 2;
            any = true;
        }
    if (!any) return;
    const dtQueryFilter filter = AreaFilter(NavMesh::AllAreas);
    for (NavMeshAgent* a : agents) {
        if (a->meshId != mesh.id() || a->crowdIndex < 0) continue;
        // A walker yields to marks 1 and 2, an agent at rest only to 2. Two agents at rest
        // therefore do not push each other, and walkers, marked 0, push nobody here.
        const char yieldsTo = a->parked ? 2 : 1;
        dtCrowdAgent* ag = crowd->getEditableAgent(a->crowdIndex);
        float p[3];
        dtVcopy(p, ag->npos);
        bool moved = false;
        for (int j = 0; j < ag->nneis; ++j) {
            const int other = ag->neis[j].idx;
            if (fixed[other] < yieldsTo) continue;
            const dtCrowdAgent* nb = crowd->getAgent(other);
            float dx = p[0] - nb->npos[0], dz = p[2] - nb->npos[2];
            const float d = std::sqrt(dx * dx + dz * dz);
            const float clear = ag->params.radius + nb->params.radius;
            if (d >= clear) continue;
            // With centres together there is no direction to push in, so the x axis is taken
            // instead of dividing by nearly zero.
            if (d < 1e-4f) {
                dx = 1.0f;
                dz = 0.0f;
            } else {
                dx /= d;
                dz /= d;
            }
            // The full overlap is taken: radii of 0.5 each and centres 0.7 apart move the walker
            // 0.3. Pushes add up in p, so the next neighbour is tested from the shifted place.
            p[0] += dx * (clear - d);
            p[2] += dz * (clear - d);
            moved = true;
        }
        if (!moved) continue;
        // The push ignored walls, so the result is fitted back to the mesh here, along the
        // corridor if there is one and otherwise to the nearest point close by.
        if (ag->corridor.getPathCount() > 0 && ag->corridor.movePosition(p, mesh.query(), &filter)) {
            dtVcopy(ag->npos, ag->corridor.getPos());
        } else {
            uint32_t poly = 0;
            Vector3 on;
            if (mesh.Nearest(FromFloats(p), a->radius * 4.0f, filter, poly, on)) ToFloats(on, ag->npos);
        }
        // Its resting spot moves with it.
        if (a->parked) a->simulatedPosition = FromFloats(ag->npos);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Obstacles

void NavigationSystem::AddObstacle(NavMeshObstacle* obstacle) {
    if (std::find(obstacles.begin(), obstacles.end(), obstacle) == obstacles.end())
        obstacles.push_back(obstacle);
    // Starts with no mesh and no past position. The next step finds the mesh, and the first
    // velocity is zero rather than a jump from an old place.
    obstacle->crowdIndex = -1;
    obstacle->meshId = 0;
    obstacle->hasLast = false;
}

void NavigationSystem::RemoveObstacle(NavMeshObstacle* obstacle) {
    auto it = std::find(obstacles.begin(), obstacles.end(), obstacle);
    if (it == obstacles.end()) return;
    if (obstacle->crowdIndex >= 0)
        if (LoadedNavMesh* mesh = MeshById(obstacle->meshId))
            if (mesh->crowd()) mesh->crowd()->removeAgent(obstacle->crowdIndex);
    obstacle->crowdIndex = -1;
    obstacle->meshId = 0;
    obstacles.erase(it);
}

// Runs on both sides of the crowd update. The first pass joins, moves or removes obstacles and
// sets their velocity; the second only puts current members back in place.
void NavigationSystem::PinObstacles(float dt, bool beforeUpdate) {
    const dtQueryFilter filter = AreaFilter(NavMesh::AllAreas);
    // While its object walks by an agent of its own (on it or below it), that agent stands for it in the
    // crowd. Found from the agents up, as every active agent is registered here: searching each obstacle's
    // whole body (skeleton, ragdoll, bars) for agents every step cost more than the crowd update.
    std::vector<const GameObject*>& walked = scratchWalked;
    walked.clear();
    if (beforeUpdate && !obstacles.empty()) {
        for (const NavMeshAgent* a : agents) {
            if (!a->isActiveAndEnabled()) continue;
            // The parents are included, so an obstacle on any ancestor of an active agent is
            // recognised as walking by that agent.
            for (const Transform* t = a->transform(); t; t = t->parent())
                walked.push_back(t->gameObject());
        }
        std::sort(walked.begin(), walked.end());
        walked.erase(std::unique(walked.begin(), walked.end()), walked.end());
    }
    for (size_t i = 0; i < obstacles.size(); ++i) {
        NavMeshObstacle& o = *obstacles[i];
        const Vector3 at = o.transform()->position();
        uint32_t poly = 0;
        Vector3 on;
        // An obstacle counts as on a mesh within its height or its diameter, whichever is larger:
        // height 2 and radius 1.5 reach 3.
        LoadedNavMesh* mesh = NearestMesh(at, std::max(o.height, o.radius * 2.0f), filter, poly, on);
        // Clearing the mesh sends it through the removal below, so the object is not in the crowd
        // twice, as obstacle and as agent. It joins again once no active agent carries it.
        if (beforeUpdate && std::binary_search(walked.begin(), walked.end(), o.gameObject())) mesh = nullptr;
        if (!beforeUpdate && o.crowdIndex < 0) continue;
        if (!mesh || (o.meshId && o.meshId != mesh->id())) {
            // Off every mesh, or over another one: out of the old crowd.
            if (o.crowdIndex >= 0)
                if (LoadedNavMesh* old = MeshById(o.meshId))
                    if (old->crowd()) old->crowd()->removeAgent(o.crowdIndex);
            o.crowdIndex = -1;
            o.meshId = 0;
            if (!mesh) continue;
        }
        if (o.crowdIndex < 0) {
            if (!beforeUpdate) continue;
            // Set before the slot is secured. If joining fails, crowdIndex stays negative and the
            // next step tries again.
            o.meshId = mesh->id();
            if (!EnsureCrowdRoom(*mesh, o.radius)) continue;
            dtCrowdAgentParams params;
            std::memset(&params, 0, sizeof(params));
            params.radius = o.radius;
            params.height = o.height;
            params.collisionQueryRange = o.radius * 6.0f;
            params.pathOptimizationRange = o.radius * 30.0f;
            params.updateFlags = 0;  // it does not steer; the crowd only sees it
            float p[3];
            ToFloats(on, p);
            o.crowdIndex = mesh->crowd()->addAgent(p, &params);
            if (o.crowdIndex < 0) continue;
        }
        dtCrowdAgent* ag = mesh->crowd()->getEditableAgent(o.crowdIndex);
        float p[3];
        ToFloats(on, p);
        ag->corridor.reset(poly, p);
        dtVcopy(ag->npos, p);
        if (beforeUpdate) {
            // Its true motion, so walkers anticipate it; it never accelerates, so the crowd keeps it.
            Vector3 v = o.hasLast && dt > 0.0f ? (at - o.lastPosition) / dt : Vector3::zero();
            v.y = 0.0f;
            if (v.magnitude() > 10000.0f) v = Vector3::zero();  // a teleport, not a walk
            float f[3];
            ToFloats(v, f);
            dtVcopy(ag->vel, f);
            dtVcopy(ag->nvel, f);
            dtVcopy(ag->dvel, f);
            o.lastPosition = at;
            o.hasLast = true;
        }
    }
}

void NavigationSystem::PreUpdate(World& world) {
    Step(world.time.deltaTime);
}
