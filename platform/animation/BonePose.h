#pragma once
// Local pose of one bone, as written to its Transform.
#include <cmath>

#include "platform/runtime/Math.h"

struct BonePose {
    Vector3 position{};
    Quaternion rotation{};

    // Normalised linear blend of the rotations: the usual choice for poses, far cheaper than a slerp and
    // indistinguishable at the angles between neighbouring keys; exact at 0, 1/2 and 1.
    static BonePose Blend(const BonePose& a, const BonePose& b, float t) {
        Quaternion q = b.rotation;
        if (Quaternion::Dot(a.rotation, q) < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
        float s = 1.0f - t;
        Quaternion r{a.rotation.x * s + q.x * t, a.rotation.y * s + q.y * t, a.rotation.z * s + q.z * t,
                     a.rotation.w * s + q.w * t};
        float m = std::sqrt(Quaternion::Dot(r, r));
        if (m > 1e-8f) r = {r.x / m, r.y / m, r.z / m, r.w / m};
        return {Vector3::LerpUnclamped(a.position, b.position, t), m > 1e-8f ? r : a.rotation};
    }
};
