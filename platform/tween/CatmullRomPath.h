#pragma once
// A Catmull-Rom spline through every point, travelled at constant speed: Evaluate(t) is the point a
// fraction t of the way along the curve's length. The ends repeat their point as the outer control point.
#include <vector>

#include "platform/runtime/Vector3.h"

class CatmullRomPath {
public:
    explicit CatmullRomPath(std::vector<Vector3> points, int samplesPerSegment = 16);

    // t is clamped to [0, 1].
    Vector3 Evaluate(float t) const;
    // The spline on one segment (between points[segment] and points[segment + 1]), u in [0, 1].
    Vector3 OnSegment(int segment, float u) const;
    float Length() const { return arc.empty() ? 0.0f : arc.back(); }
    const std::vector<Vector3>& Points() const { return points; }

private:
    std::vector<Vector3> points;
    int samples;
    std::vector<float> arc;  // length from the start at each sample
};
