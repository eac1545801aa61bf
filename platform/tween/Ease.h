#pragma once
// The standard easing curves. Each maps normalised time t in [0, 1] to progress, 0 at t = 0 and 1 at t = 1;
// Back and Elastic overshoot in between.
#include <limits>

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
};

namespace Easing {

// Back's overshoot, when none is given.
inline constexpr float kDefaultOvershoot = 1.70158f;
// Elastic's period (as a fraction of the duration).
inline constexpr float kDefaultPeriod = 0.3f;
// "Use the curve's own default": Back overshoots by kDefaultOvershoot, Elastic has amplitude 1.
inline constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();

// overshoot: how far Back overshoots, or Elastic's amplitude (at least 1). period: Elastic's period.
float Evaluate(Ease ease, float t, float overshoot = kUnset, float period = kDefaultPeriod);

}  // namespace Easing
