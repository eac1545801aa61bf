/*
 * Gives a sphere to Bullet as a collision shape and to callers as world-space triangles, its
 * radius multiplied by the largest absolute scale axis.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/ShapeTriangles.h"
#include "platform/runtime/Transform.h"

namespace {
// Signs are dropped, so a mirrored object keeps a positive size: (1, -3, 2) gives 3.
float MaxAbs(Vector3 s) {
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}
}  // namespace

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(Vector3 worldScale) const {
    // The floor keeps a zero scale from producing a sphere of radius zero.
    return std::make_unique<btSphereShape>(std::max(radius * MaxAbs(worldScale), 1e-4f));
}

void SphereCollider::GetWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    AppendCapsuleTriangles(WorldCenter(), transform()->rotation(), radius * MaxAbs(transform()->lossyScale()),
                           0.0f, vertices, indices);
}
