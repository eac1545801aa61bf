#pragma once
// World-space triangles a surface builds from. Cross(b - a, c - a) of each triangle points out of the solid
// (up, for a floor), as colliders give them; faces pointing down never become walkable.
#include <cstdint>
#include <vector>

#include "platform/runtime/Vector3.h"

struct NavMeshSourceGeometry {
    std::vector<Vector3> vertices;
    std::vector<int> indices;  // three per triangle, into vertices

    // Appends another mesh; indices out of range drop their triangle.
    void Append(const std::vector<Vector3>& meshVertices, const std::vector<int>& meshIndices);
    // An axis-aligned box, every face outward.
    void AddBox(Vector3 center, Vector3 size);
    // A horizontal rectangle facing up.
    void AddQuad(Vector3 center, float sizeX, float sizeZ);
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    // FNV-1a over the exact coordinates and indices: equal geometry gives an equal key.
    uint64_t Hash() const;
};
