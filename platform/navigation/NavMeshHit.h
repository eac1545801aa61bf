#pragma once
#include "platform/runtime/Vector3.h"

// Result of a nearest-point query.
struct NavMeshHit {
    Vector3 position;
    float distance = 0.0f;  // from the query point to position
    int mask = 0;           // area bits of the polygon found
    bool hit = false;
};
