/*
 * Turns a capsule's local radius, height and axis into world sizes, then into a Bullet shape or a
 * triangle mesh; both start from WorldDimensions, so they agree on size.
 */
#include "platform/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/ShapeTriangles.h"
#include "platform/runtime/Transform.h"

// Any direction other than 0 or 2 counts as y. Radius 0.5, height 2 along y at scale (1, 3, 2)
// gives radius 1 and half segment 2 * 3 / 2 - 1 = 2; a height under two radii leaves a sphere.
void CapsuleCollider::WorldDimensions(Vector3 s, float& worldRadius, float& halfSegment) const {
    const float ax = std::fabs(s.x), ay = std::fabs(s.y), az = std::fabs(s.z);
    float axis = ay, across = std::max(ax, az);
    if (direction == 0) axis = ax, across = std::max(ay, az);
    if (direction == 2) axis = az, across = std::max(ax, ay);
    worldRadius = std::max(radius * across, 1e-4f);
    halfSegment = std::max(0.0f, height * axis * 0.5f - worldRadius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(Vector3 worldScale) const {
    float r = 0, half = 0;
    WorldDimensions(worldScale, r, half);
    if (direction == 0) return std::make_unique<btCapsuleShapeX>(r, 2.0f * half);
    if (direction == 2) return std::make_unique<btCapsuleShapeZ>(r, 2.0f * half);
    return std::make_unique<btCapsuleShape>(r, 2.0f * half);
}

void CapsuleCollider::GetWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    float r = 0, half = 0;
    WorldDimensions(transform()->lossyScale(), r, half);
    Quaternion axis = Quaternion::identity();
    // Turns the y axis onto the x line; the sign is irrelevant because both ends are alike.
    if (direction == 0) axis = Quaternion::AngleAxis(90.0f, Vector3::forward());
    if (direction == 2) axis = Quaternion::AngleAxis(90.0f, Vector3::right());
    AppendCapsuleTriangles(WorldCenter(), transform()->rotation() * axis, r, half, vertices, indices);
}
