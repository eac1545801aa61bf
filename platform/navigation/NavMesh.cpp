/*
 * Forwards position and path queries to the world's NavigationSystem. The overloads without a
 * world use the current one and then call those that take it. A missing world or system is an
 * ordinary failure: the call returns false with the output cleared.
 */
#include "platform/navigation/NavMesh.h"

#include "platform/navigation/NavigationSystem.h"
#include "platform/runtime/World.h"

bool NavMesh::SamplePosition(World& world, Vector3 sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
    // Reset before the system is looked up, so a reused hit can't carry an earlier answer out of a
    // failed call.
    hit = NavMeshHit{};
    NavigationSystem* s = world.GetSystem<NavigationSystem>();
    return s && s->SamplePosition(sourcePosition, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(World& world, Vector3 sourcePosition, Vector3 targetPosition, int areaMask,
                            NavMeshPath& path) {
    NavigationSystem* s = world.GetSystem<NavigationSystem>();
    if (!s) {
        path.ClearCorners();
        return false;
    }
    return s->CalculatePath(sourcePosition, targetPosition, areaMask, path);
}

bool NavMesh::SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    World* w = World::Current();
    if (!w) {
        hit = NavMeshHit{};
        return false;
    }
    return SamplePosition(*w, sourcePosition, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int areaMask, NavMeshPath& path) {
    World* w = World::Current();
    if (!w) {
        path.ClearCorners();
        return false;
    }
    return CalculatePath(*w, sourcePosition, targetPosition, areaMask, path);
}
