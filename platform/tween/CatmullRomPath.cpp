/*
 * Travels a spline at even speed with a table of arc lengths. The constructor adds up the straight
 * distances between samples along the curve; Evaluate looks up the wanted length in that table,
 * interpolates between two samples and lets OnSegment compute the point. The total is that of the
 * straight pieces, so it approximates the curve's length.
 */
#include "platform/tween/CatmullRomPath.h"

#include <algorithm>

#include "platform/runtime/Mathf.h"

CatmullRomPath::CatmullRomPath(std::vector<Vector3> pts, int samplesPerSegment)
    : points(std::move(pts)), samples(std::max(1, samplesPerSegment)) {
    if (points.size() < 2) return;
    int segments = static_cast<int>(points.size()) - 1;
    arc.reserve(static_cast<size_t>(segments * samples + 1));
    arc.push_back(0.0f);
    Vector3 last = points.front();
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= samples; ++k) {
            Vector3 p = OnSegment(s, static_cast<float>(k) / static_cast<float>(samples));
            arc.push_back(arc.back() + Vector3::Distance(last, p));
            last = p;
        }
    }
}

Vector3 CatmullRomPath::OnSegment(int segment, float u) const {
    int last = static_cast<int>(points.size()) - 1;
    Vector3 p1 = points[static_cast<size_t>(segment)];
    Vector3 p2 = points[static_cast<size_t>(std::min(segment + 1, last))];
    Vector3 p0 = segment > 0 ? points[static_cast<size_t>(segment - 1)] : p1;
    Vector3 p3 = segment + 2 <= last ? points[static_cast<size_t>(segment + 2)] : p2;
    float u2 = u * u;
    float u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

Vector3 CatmullRomPath::Evaluate(float t) const {
    if (points.empty()) return Vector3::zero();
    if (points.size() == 1) return points.front();
    t = Mathf::Clamp01(t);
    if (t >= 1.0f) return points.back();
    float total = Length();
    // All points coincide, so there is no length to divide up.
    if (!(total > 0.0f)) return points.front();
    float wanted = t * total;
    auto it = std::upper_bound(arc.begin(), arc.end(), wanted);
    // Index of the last sample at or before the wanted length, then capped so that arc[i + 1]
    // exists.
    size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - arc.begin())) - 1;
    i = std::min(i, arc.size() - 2);
    float span = arc[i + 1] - arc[i];
    float within = span > 0.0f ? (wanted - arc[i]) / span : 0.0f;
    // With 16 samples per segment, i = 35 is sample 3 of segment 2, counting from 0; within = 0.5
    // then gives u = 3.5 / 16.
    int segment = static_cast<int>(i) / samples;
    float u = (static_cast<float>(static_cast<int>(i) % samples) + within) / static_cast<float>(samples);
    return OnSegment(segment, u);
}
