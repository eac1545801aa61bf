#pragma once
// Triangle geometry: positions, normals, texture coordinates and optional skinning weights, in the
// object's local space (y up, z forward). Renderers share meshes; a change is announced with
// MarkChanged so backends upload it again.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Matrix4x4.h"
#include "platform/runtime/Vector2.h"
#include "platform/runtime/Vector3.h"

struct BoneWeight {
    std::array<int, 4> boneIndex{0, 0, 0, 0};
    std::array<float, 4> weight{1, 0, 0, 0};
};

struct Bounds {
    Vector3 center;
    Vector3 extents;
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
};

class Mesh {
public:
    Mesh();
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<uint32_t> triangles;  // three indices per triangle, clockwise seen from the front
    std::vector<BoneWeight> boneWeights;
    // Inverse of each bone's rest pose relative to the mesh.
    std::vector<Matrix4x4> bindposes;

    uint64_t id() const { return meshId; }
    uint64_t version() const { return changeVersion; }
    void MarkChanged() { ++changeVersion; }
    void RecalculateNormals();
    Bounds bounds() const;
    // Every index in range and the attribute arrays as long as the vertices (normals/uv/weights optional).
    bool IsValid() const;
    // Appends another mesh moved by a matrix (used to build composite shapes).
    void Append(const Mesh& other, const Matrix4x4& transform = Matrix4x4::identity());

private:
    uint64_t meshId;
    uint64_t changeVersion = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;
