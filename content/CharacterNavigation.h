#pragma once
// The navigation voxels of every walkable world (hub and arena maps), sized for centimetre units and a
// 180-unit-tall character.
#include "platform/navigation/NavMeshSurface.h"

namespace CharacterNavigation {
inline NavMeshBuildSettings Settings() {
    NavMeshBuildSettings n;
    n.agentRadius = 40.0f;
    n.agentHeight = 180.0f;
    n.agentClimb = 40.0f;
    n.cellSize = 20.0f;
    n.cellHeight = 10.0f;
    n.minRegionArea = 40000.0f;
    n.mergeRegionArea = 200000.0f;
    return n;
}
}  // namespace CharacterNavigation
