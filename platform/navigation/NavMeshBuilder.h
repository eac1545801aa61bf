#pragma once
// Voxelises source triangles with Recast into a grid of Detour tiles. Tiles build on worker threads; the
// result does not depend on how many.
#include <cstdint>

#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshSourceGeometry.h"

namespace NavMeshBuilder {

// Cache key of a build: the geometry, the settings and the builder's own version.
uint64_t Key(const NavMeshSourceGeometry& geometry, const NavMeshBuildSettings& settings);

// Empty geometry gives a mesh with no tiles. `label` names the surface in log lines. maxThreads 0 uses up to
// one thread per core (at most 8).
NavMeshData Build(const NavMeshSourceGeometry& geometry, const NavMeshBuildSettings& settings,
                  const std::string& label, int maxThreads = 0);

}  // namespace NavMeshBuilder
