/*
 * Builds a curve from the getter's point and the waypoints at startup, then hands the setter the
 * point at each eased distance.
 */
#include "platform/tween/PathTween.h"

PathTween::PathTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                     std::vector<Vector3> waypoints)
    : getter(std::move(getter)), setter(std::move(setter)), waypoints(std::move(waypoints)) {}

void PathTween::Startup() {
    std::vector<Vector3> points;
    points.reserve(waypoints.size() + 1);
    points.push_back(getter ? getter() : Vector3::zero());
    // Relative waypoints all count from the start point, not from each other.
    for (Vector3 p : waypoints)
        points.push_back(relative ? points.front() + p : p);
    path.emplace(std::move(points));
}

void PathTween::Evaluate(float easedT, int64_t /*cycle*/) {
    if (setter && path) setter(path->Evaluate(easedT));
}
