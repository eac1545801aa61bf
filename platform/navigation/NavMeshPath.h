#pragma once
// A path over the walkable mesh: corners from start to end, with how much of the way it covers.
#include <cstdint>
#include <vector>

#include "platform/runtime/Vector3.h"

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

class NavMeshPath {
public:
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> corners;

    void ClearCorners() {
        corners.clear();
        polygons.clear();
        status = NavMeshPathStatus::PathInvalid;
        meshId = 0;
    }

private:
    friend class NavigationSystem;
    // The polygon corridor lets an agent take the path without searching again; meshId names the built mesh
    // the polygons belong to, so a path outliving its mesh is recognised.
    std::vector<uint32_t> polygons;
    uint64_t meshId = 0;
};
