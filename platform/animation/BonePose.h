#pragma once
// Local pose of one bone, as written to its Transform.
#include "platform/runtime/Math.h"

struct BonePose {
    Vector3 position{};
    Quaternion rotation{};

    static BonePose Blend(const BonePose& a, const BonePose& b, float t) {
        return {Vector3::LerpUnclamped(a.position, b.position, t),
                Quaternion::SlerpUnclamped(a.rotation, b.rotation, t)};
    }
};
