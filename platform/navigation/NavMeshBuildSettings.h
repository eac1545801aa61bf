#pragma once
// How a surface voxelises its geometry and which agents its mesh is cut for. Distances are world units.
#include <cstdint>

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;           // walls and ledges are eroded by this much
    float agentHeight = 2.0f;           // minimum clearance under ceilings
    float agentClimb = 0.4f;            // highest step an agent walks up
    float agentSlope = 45.0f;           // steepest walkable slope, degrees
    float cellSize = 0.25f;             // horizontal voxel size; smaller is finer and slower to build
    float cellHeight = 0.2f;            // vertical voxel size
    int tileSize = 64;                  // cells per tile side; a map is built as a grid of tiles
    float minRegionArea = 4.0f;         // islands smaller than this (square units) are dropped
    float mergeRegionArea = 20.0f;      // regions smaller than this merge into neighbours
    float maxEdgeError = 1.3f;          // in cells
    float detailSampleDistance = 6.0f;  // in cells; 0 keeps the coarse polygons' heights
    float detailSampleMaxError = 1.0f;  // in cell heights

    bool operator==(const NavMeshBuildSettings&) const = default;
};
