/*
 * Computes easing curves as plain functions without state. Evaluate first settles the optional
 * parameters, then picks a formula; bounce and elastic curves go through helpers, where the In
 * form is the Out form turned round. InOut curves join two half-size pieces at t = 0.5. t is not
 * clamped, so callers must keep it in range themselves.
 */
#include "platform/tween/Ease.h"

#include <cmath>

#include "platform/runtime/Mathf.h"

namespace Easing {
namespace {

constexpr float kHalfPi = Mathf::PI * 0.5f;
constexpr float kTwoPi = Mathf::PI * 2.0f;

// Four parabolas, each shifted to its own centre and raised. n equals d squared, so the pieces
// meet at 1: the second is 0.75 at t = 1.5 / d and climbs 0.25 to either side.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

float OutElastic(float t, float amplitude, float period) {
    if (t <= 0.0f) return 0.0f;
    // At t = 1 the decay factor is still 2^-10, so without this exit the curve could stop just
    // beside 1.
    if (t >= 1.0f) return 1.0f;
    // An amplitude below 1 would make 1 / a exceed 1, where asin gives NaN.
    float a = amplitude < 1.0f ? 1.0f : amplitude;
    // This shift starts the sine at -1 / a, so the curve begins at 0. With a = 1 and period 0.3 it
    // is 0.3 / 4 = 0.075.
    float s = period / kTwoPi * std::asin(1.0f / a);
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / period) + 1.0f;
}

float InElastic(float t, float amplitude, float period) {
    return 1.0f - OutElastic(1.0f - t, amplitude, period);
}

}  // namespace

float Evaluate(Ease ease, float t, float overshoot, float period) {
    // The period is a divisor later on; the negated test replaces zero, negative and NaN values
    // alike.
    if (!(period > 0.0f)) period = kDefaultPeriod;
    // kUnset is NaN, which is unequal even to itself, so only isnan can detect it.
    const bool given = !std::isnan(overshoot);
    const float s = given ? overshoot : kDefaultOvershoot;
    const float amplitude = given ? overshoot : 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(Mathf::PI * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // u runs from -1 to 0 over the second half: t = 0.75 gives u = -0.5 and a result of 1
            // - 0.0625 = 0.9375.
            float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = t - 1.0f;
            // An even power loses u's minus sign, so it is subtracted from 1 where the odd powers
            // are added.
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            float u = t - 1.0f;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u * u * u + 1.0f;
        }
        case Ease::InExpo:
            // 2^-10 is not zero, so the start needs its own case.
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc:
            // fmax stops a t just past 1 from making the root's argument negative and the result
            // NaN.
            return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t));
        case Ease::OutCirc: {
            float u = t - 1.0f;
            return std::sqrt(std::fmax(0.0f, 1.0f - u * u));
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(std::fmax(0.0f, 1.0f - 4.0f * t * t)));
            float u = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(std::fmax(0.0f, 1.0f - u * u)) + 1.0f);
        }
        case Ease::InBack:
            // Negative while t < s / (s + 1): with the default s, t = 0.5 gives about -0.088.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            float k = s * 1.525f;
            if (t < 0.5f) {
                float u = 2.0f * t;
                return 0.5f * u * u * ((k + 1.0f) * u - k);
            }
            float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
        }
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half plays a whole bounce at double speed and half height; the second is lifted
            // by 0.5.
            return t < 0.5f ? 0.5f * InBounce(2.0f * t) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
        case Ease::InElastic:
            return InElastic(t, amplitude, period);
        case Ease::OutElastic:
            return OutElastic(t, amplitude, period);
        case Ease::InOutElastic:
            return t < 0.5f ? 0.5f * InElastic(2.0f * t, amplitude, period)
                            : 0.5f * OutElastic(2.0f * t - 1.0f, amplitude, period) + 0.5f;
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

}  // namespace Easing
