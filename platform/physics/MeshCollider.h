#pragma once
// Static triangle geometry (ground, ramps, walls). It never joins a Rigidbody's compound shape; under a
// body it follows its Transform like a kinematic collider.
#include "platform/physics/Collider.h"

class MeshCollider : public Collider {
public:
    // Triangles in the object's local space; three indices per triangle. Indices out of range drop the
    // whole mesh with a log line. Applied at the next physics step.
    void SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices);
    const std::vector<Vector3>& vertices() const { return meshVertices; }
    const std::vector<int>& indices() const { return meshIndices; }

    void GetWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    ShapeParams Params() const override { return {static_cast<float>(revision), 0, 0, 0}; }
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 worldScale) const override;
    bool Standalone() const override { return true; }

private:
    std::vector<Vector3> meshVertices;
    std::vector<int> meshIndices;
    int revision = 0;
};
