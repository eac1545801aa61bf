/*
 * Checks easing formulas and keyed curves at points whose answers can be worked out by hand. One
 * table drives a loop over the named eases, testing both ends and the middle, while separate tests
 * cover the overshoot argument and the keyed curves. The evaluators are called directly, so no
 * world or frame stepping is involved.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"
#include "platform/tween/EaseCurve.h"

namespace {

struct EaseCase {
    Ease ease;
    const char* name;
    float middle;  // at t = 0.5
};

// Middle values worked out by hand from the curves' closed forms.
const EaseCase kCases[] = {
    {Ease::Linear, "Linear", 0.5f},
    {Ease::InSine, "InSine", 0.2928932f},
    {Ease::OutSine, "OutSine", 0.7071068f},
    {Ease::InOutSine, "InOutSine", 0.5f},
    {Ease::InQuad, "InQuad", 0.25f},
    {Ease::OutQuad, "OutQuad", 0.75f},
    {Ease::InOutQuad, "InOutQuad", 0.5f},
    {Ease::InCubic, "InCubic", 0.125f},
    {Ease::OutCubic, "OutCubic", 0.875f},
    {Ease::InOutCubic, "InOutCubic", 0.5f},
    {Ease::InQuart, "InQuart", 0.0625f},
    {Ease::OutQuart, "OutQuart", 0.9375f},
    {Ease::InExpo, "InExpo", 0.03125f},
    {Ease::OutExpo, "OutExpo", 0.96875f},
    {Ease::InBack, "InBack", -0.0876975f},
    {Ease::OutBack, "OutBack", 1.0876975f},
    {Ease::InOutBack, "InOutBack", 0.5f},
    {Ease::OutBounce, "OutBounce", 0.765625f},
    {Ease::InBounce, "InBounce", 0.234375f},
    {Ease::OutElastic, "OutElastic", 1.015625f},
    {Ease::InOutElastic, "InOutElastic", 0.5f},
};

TEST(EaseTest, EndPointsAndMiddleValues) {
    for (const EaseCase& c : kCases) {
        // The tight tolerance matters for the exponential eases: a bare 2^(10(t - 1)) is about
        // 0.00098 at t = 0, too far from 0 to pass.
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.0f), 0.0f, 1e-5f) << c.name;
        EXPECT_NEAR(Easing::Evaluate(c.ease, 1.0f), 1.0f, 1e-5f) << c.name;
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.middle, 1e-5f) << c.name;
    }
}

TEST(EaseTest, BackOvershootIsAdjustable) {
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.5f, 0.0f), 0.875f, 1e-6f);  // no overshoot: OutCubic
    // With u = t - 1 = -0.2, 1 + (s + 1)u^3 + s u^2 gives 1.088 for s = 3 and about 1.046 for s =
    // 1.70158, the overshoot implied by the table's OutBack middle.
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.8f, 3.0f), Easing::Evaluate(Ease::OutBack, 0.8f));
}

TEST(EaseCurveTest, AuthoredKeysAreFollowedAndHeldOutside) {
    EaseCurve linear = EaseCurve::Linear();
    EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 0.25f);
    EaseCurve smooth = EaseCurve::EaseInOut();
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    EXPECT_LT(smooth.Evaluate(0.1f), 0.1f);
    // Up and back down: a swing authored as a curve.
    EaseCurve swing{{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}};
    EXPECT_FLOAT_EQ(swing.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(swing.Evaluate(0.25f), 0.5f);
    // Times before the first key or after the last take that end key's value, and a curve without
    // keys gives 0.
    EXPECT_FLOAT_EQ(swing.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(swing.Evaluate(2.0f), 0.0f);
    EXPECT_FLOAT_EQ(EaseCurve{}.Evaluate(0.5f), 0.0f);
}

}  // namespace
