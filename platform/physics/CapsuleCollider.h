#pragma once
#include "platform/physics/Collider.h"

// A capsule of total `height` (caps included) along the local axis `direction` (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    void GetWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    ShapeParams Params() const override { return {radius, height, static_cast<float>(direction), 0}; }
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 worldScale) const override;

    // World radius and half length of the straight part, after scaling.
    void WorldDimensions(Vector3 worldScale, float& worldRadius, float& halfSegment) const;
};
