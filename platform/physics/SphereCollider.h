#pragma once
#include "platform/physics/Collider.h"

// A sphere; the object's largest scale axis scales its radius.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    void GetWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    ShapeParams Params() const override { return {radius, 0, 0, 0}; }
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 worldScale) const override;
};
