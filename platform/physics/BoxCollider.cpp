#include "platform/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletMath.h"
#include "platform/runtime/Transform.h"

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(Vector3 worldScale) const {
    Vector3 half{std::fabs(size.x * worldScale.x) * 0.5f, std::fabs(size.y * worldScale.y) * 0.5f,
                 std::fabs(size.z * worldScale.z) * 0.5f};
    half = Vector3::Max(half, Vector3(1e-4f, 1e-4f, 1e-4f));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet keeps the margin inside the extents; thin boxes need a thinner one.
    box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    return box;
}

void BoxCollider::GetWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    const int base = static_cast<int>(vertices.size());
    const Transform* t = transform();
    const Vector3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        Vector3 corner{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        vertices.push_back(t->TransformPoint(center + corner));
    }
    // Corner bits: 1 = +x, 2 = +y, 4 = +z. Each face as two triangles wound outward.
    static constexpr int kFaces[12][3] = {
        {0, 2, 1}, {1, 2, 3},  // -z
        {4, 5, 6}, {5, 7, 6},  // +z
        {0, 4, 2}, {2, 4, 6},  // -x
        {1, 3, 5}, {3, 7, 5},  // +x
        {0, 1, 4}, {1, 5, 4},  // -y
        {2, 6, 3}, {3, 6, 7},  // +y
    };
    // A mirrored object (odd number of negative scale axes) flips the winding back outward.
    Vector3 s = t->lossyScale();
    const bool mirrored = ((s.x < 0) != (s.y < 0)) != (s.z < 0);
    for (auto& f : kFaces) {
        if (mirrored)
            indices.insert(indices.end(), {base + f[0], base + f[2], base + f[1]});
        else
            indices.insert(indices.end(), {base + f[0], base + f[1], base + f[2]});
    }
}
