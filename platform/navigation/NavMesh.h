#pragma once
// Queries over every enabled NavMeshSurface of the current world.
#include "platform/navigation/NavMeshHit.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/runtime/Vector3.h"

class World;

namespace NavMesh {

inline constexpr int AllAreas = -1;
// Large enough to mean "no limit": the search grows until it reaches a mesh.
inline constexpr float Unlimited = 3.0e38f;

// Nearest walkable point to `sourcePosition` on any surface, within maxDistance.
bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
// Corners from the walkable point nearest `sourcePosition` to the one nearest `targetPosition`, on the
// surface nearest the source. True for complete and partial paths; the status tells which.
bool CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int areaMask, NavMeshPath& path);

// The same for a given world.
bool SamplePosition(World& world, Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
bool CalculatePath(World& world, Vector3 sourcePosition, Vector3 targetPosition, int areaMask,
                   NavMeshPath& path);

}  // namespace NavMesh
