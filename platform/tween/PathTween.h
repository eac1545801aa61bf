#pragma once
// Moves a point along a Catmull-Rom path that starts where the point is when the tween starts and passes
// through every waypoint, at constant speed. Eases map time to distance along the path (clamped to it).
#include <functional>
#include <optional>
#include <vector>

#include "platform/tween/CatmullRomPath.h"
#include "platform/tween/TweenCore.h"

class PathTween : public TweenCore {
public:
    PathTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
              std::vector<Vector3> waypoints);

protected:
    void Startup() override;
    void Evaluate(float easedT, int64_t cycle) override;

private:
    std::function<Vector3()> getter;
    std::function<void(Vector3)> setter;
    std::vector<Vector3> waypoints;
    std::optional<CatmullRomPath> path;
};
