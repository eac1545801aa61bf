#pragma once
#include "platform/physics/Collider.h"

// A box of full edge lengths `size`, turned with its object.
class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};

    void GetWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    ShapeParams Params() const override { return {size.x, size.y, size.z, 0}; }
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 worldScale) const override;
};
