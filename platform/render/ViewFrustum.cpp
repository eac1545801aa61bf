/*
 * Extracts clip planes from a matrix and tests boxes, spheres and moving spheres against them.
 * Each test rejects a volume only when a single plane has all of it outside. Local boxes need
 * ToWorld first, since the planes and the volumes must share one space.
 */
#include "platform/render/ViewFrustum.h"

#include <algorithm>
#include <cmath>

ViewFrustum::ViewFrustum(const Matrix4x4& vp) {
    auto row = [&](int r) { return Vector4{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A point is inside when each clip coordinate lies between -w and w. For x, x + w >= 0 gives
    // r3 + r0 and w - x >= 0 gives r3 - r0; y and z follow the same way.
    planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

bool ViewFrustum::Intersects(const Bounds& b) const {
    for (const Vector4& p : planes) {
        float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
        // This is the box's reach along the plane normal, so d + r belongs to its innermost
        // corner.
        float r = std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
        if (d + r < 0) return false;
    }
    return true;
}

bool ViewFrustum::Intersects(Vector3 c, float radius) const {
    for (const Vector4& p : planes) {
        // The planes are not normalised, so the radius is scaled by the normal's length instead of
        // dividing the distance.
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius * len) return false;
    }
    return true;
}

bool ViewFrustum::IntersectsSwept(Vector3 c, float radius, Vector3 sweep) const {
    for (const Vector4& p : planes) {
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        float start = p.x * c.x + p.y * c.y + p.z * c.z + p.w;
        float end = start + p.x * sweep.x + p.y * sweep.y + p.z * sweep.z;
        if (std::max(start, end) < -radius * len) return false;
    }
    return true;
}

Bounds ViewFrustum::ToWorld(const Bounds& local, const Matrix4x4& m) {
    Bounds out;
    out.center = m.MultiplyPoint3x4(local.center);
    for (int r = 0; r < 3; ++r) {
        // Absolute values make every axis add to the reach, whatever its sign. A box with extents
        // 1 turned 45 degrees about y gets x and z extents of about 1.41.
        float e = std::fabs(m.at(r, 0)) * local.extents.x + std::fabs(m.at(r, 1)) * local.extents.y +
                  std::fabs(m.at(r, 2)) * local.extents.z;
        (r == 0 ? out.extents.x : r == 1 ? out.extents.y : out.extents.z) = e;
    }
    return out;
}
