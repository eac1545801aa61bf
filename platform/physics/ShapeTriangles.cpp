/*
 * Turns a capsule, or a sphere when halfSegment is 0, into triangles appended to the caller's
 * lists. Ring heights and radii are worked out from pole to pole, the vertices are written in that
 * order, and the indices come from arithmetic on the same order, so the two halves must change
 * together.
 */
#include "platform/physics/ShapeTriangles.h"

#include <cmath>

#include "platform/runtime/Mathf.h"

void AppendCapsuleTriangles(Vector3 center, Quaternion rotation, float radius, float halfSegment,
                            std::vector<Vector3>& vertices, std::vector<int>& indices) {
    constexpr int kSlices = 12;
    constexpr int kRingsPerCap = 3;
    // Indices start after the vertices already present, so several shapes can share one pair of
    // lists.
    const int base = static_cast<int>(vertices.size());
    // Rings from the top pole to the bottom pole; the two caps are split at the segment ends.
    std::vector<std::pair<float, float>> rings;  // (height, ring radius)
    for (int i = 1; i <= kRingsPerCap; ++i) {
        float a = Mathf::PI * 0.5f * static_cast<float>(i) / kRingsPerCap;
        rings.emplace_back(halfSegment + radius * std::cos(a), radius * std::sin(a));
    }
    for (int i = kRingsPerCap - 1; i >= 1; --i) {
        float a = Mathf::PI * 0.5f * static_cast<float>(i) / kRingsPerCap;
        rings.emplace_back(-halfSegment - radius * std::cos(a), radius * std::sin(a));
    }
    // The loops give 3 + 2 = 5 rings, with the equator once. A capsule needs it at both segment
    // ends, so the lower one goes in at index 3: 6 rings and 2 + 6 × 12 = 74 vertices, against a
    // sphere's 62.
    if (halfSegment > 0.0f) rings.insert(rings.begin() + kRingsPerCap, {-halfSegment, radius});

    auto put = [&](Vector3 local) { vertices.push_back(center + rotation * local); };
    put({0, halfSegment + radius, 0});
    for (auto [h, r] : rings)
        for (int s = 0; s < kSlices; ++s) {
            float a = 2.0f * Mathf::PI * static_cast<float>(s) / kSlices;
            put({r * std::cos(a), h, r * std::sin(a)});
        }
    put({0, -halfSegment - radius, 0});

    const int ringCount = static_cast<int>(rings.size());
    const int top = base;
    const int bottom = base + 1 + ringCount * kSlices;
    // The modulo closes the ring: s + 1 = 12 wraps to vertex 0.
    auto ring = [&](int r, int s) { return base + 1 + r * kSlices + (s % kSlices); };
    // Outward winding: with angle growing from +x toward +z, (pole, next, current) faces out.
    for (int s = 0; s < kSlices; ++s) {
        indices.insert(indices.end(), {top, ring(0, s + 1), ring(0, s)});
        indices.insert(indices.end(), {bottom, ring(ringCount - 1, s), ring(ringCount - 1, s + 1)});
    }
    for (int r = 0; r + 1 < ringCount; ++r)
        for (int s = 0; s < kSlices; ++s) {
            indices.insert(indices.end(), {ring(r, s), ring(r, s + 1), ring(r + 1, s)});
            indices.insert(indices.end(), {ring(r, s + 1), ring(r + 1, s + 1), ring(r + 1, s)});
        }
}
