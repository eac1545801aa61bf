/*
 * Holds a triangle mesh in local space and turns it into a Bullet shape on demand. SetTriangles
 * stores only valid meshes and raises the revision that Params reports, which marks the shape as
 * changed; BuildShape then bakes the scale into a fresh copy.
 */
#include "platform/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/BulletMath.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"

namespace {
// The triangle shape keeps pointers into the arrays, so they live together.
class OwnedMeshShape : public btBvhTriangleMeshShape {
public:
    // The base takes the raw pointer before `data` takes ownership, as bases are initialised
    // first.
    OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : btBvhTriangleMeshShape(mesh.get(), true), data(std::move(mesh)) {}

private:
    std::unique_ptr<btTriangleMesh> data;
};
}  // namespace

void MeshCollider::SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices) {
    bool valid = indices.size() % 3 == 0;
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) valid = false;
    if (!valid) {
        Log::Error(
            "[physics] MeshCollider on '{}': indices do not form triangles over {} vertices; mesh dropped",
            name(), vertices.size());
        vertices.clear();
        indices.clear();
    }
    meshVertices = std::move(vertices);
    meshIndices = std::move(indices);
    // Raised for a dropped mesh too, so that the old shape does not stay in use.
    ++revision;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(Vector3 s) const {
    if (meshIndices.empty()) return nullptr;
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    // Only the scale is applied here; `center` is left to the pose of the object.
    auto at = [&](int i) { return ToBt(Vector3::Scale(meshVertices[static_cast<size_t>(i)], s)); };
    for (size_t i = 0; i + 2 < meshIndices.size(); i += 3)
        mesh->addTriangle(at(meshIndices[i]), at(meshIndices[i + 1]), at(meshIndices[i + 2]), false);
    return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

void MeshCollider::GetWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    // Indices shift past the vertices already there: with 8 present, index 0 becomes 8.
    const int base = static_cast<int>(vertices.size());
    const Transform* t = transform();
    for (const Vector3& v : meshVertices)
        vertices.push_back(t->TransformPoint(center + v));
    for (int i : meshIndices)
        indices.push_back(base + i);
}
