/*
 * Checks number, vector, rotation and colour helpers against small results worked out by hand,
 * with no World or frame loop involved. Plain results are compared exactly, while angles, damping
 * and colours get a tolerance. Call order matters in two places: the paired random generators must
 * make the same draws in turn, and SmoothDamp needs the velocity left by its previous call.
 */
#include <gtest/gtest.h>

#include "platform/runtime/Math.h"
#include "platform/runtime/Random.h"

namespace {

TEST(Random, SameSeedSameSequenceAndRangesHonourTheirBounds) {
    Random a(7), b(7);
    bool sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        int x = a.Range(0, 3);
        EXPECT_EQ(x, b.Range(0, 3));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 3) << "integer ranges exclude the maximum";
        float f = a.Range(1.0f, 2.0f);
        // The result is dropped, but the draw keeps b in step with a; without it the next integer
        // comparison would use different points of the sequence.
        b.Range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
        EXPECT_LE(a.InsideUnitSphere().magnitude(), 1.0f);
        b.InsideUnitSphere();
        EXPECT_LE(a.InsideUnitCircle().magnitude(), 1.0f);
        b.InsideUnitCircle();
        // 2 is the largest value Range(0, 3) may give, so seeing it shows the range is not cut
        // short.
        if (x == 2) sawMax = true;
    }
    EXPECT_TRUE(sawMax);
    EXPECT_EQ(a.Range(5, 5), 5) << "an empty range returns its minimum";
}

TEST(Mathf, RoundingAndHelpers) {
    struct Case {
        double in, out;
    };
    // Ties go to the even neighbour, so 1.5 and 2.5 both give 2; 2.4 and 2.6 are no ties and go to
    // the nearest.
    for (Case c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{-0.5, 0}, Case{-1.5, -2}, Case{2.4, 2},
                   Case{2.6, 3}})
        EXPECT_EQ(Mathf::RoundHalfToEven(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f) << "clamped t";
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    // A full step from 9 would reach 12, so the result stops at the target.
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    // The short way from 350 to 10 crosses 360 and is +20, not -340.
    EXPECT_NEAR(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f, 1e-4f);
}

TEST(Vector3, SmoothDampConvergesWithoutOvershoot) {
    Vector3 pos{0, 0, 0}, vel{};
    Vector3 target{10, 0, 0};
    for (int i = 0; i < 300; ++i) {
        // vel is read and updated by each call, so it must live outside the loop.
        pos = Vector3::SmoothDamp(pos, target, vel, 0.3f, 1.0f / 60.0f);
        EXPECT_LE(pos.x, 10.0f + 1e-4f);
    }
    EXPECT_NEAR(pos.x, 10.0f, 1e-2f);
}

TEST(Quaternion, SlerpLookRotationAndEuler) {
    Quaternion a = Quaternion::Euler({0, 0, 0});
    Quaternion b = Quaternion::Euler({0, 90, 0});
    EXPECT_NEAR(Quaternion::Slerp(a, b, 0.5f).eulerAngles().y, 45.0f, 1e-3f);
    Quaternion look = Quaternion::LookRotation({1, 0, 0});
    EXPECT_NEAR(look.eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    Vector3 e = Quaternion::Euler({30, 200, 10}).eulerAngles();
    Quaternion back = Quaternion::Euler(e);
    // Compares the rotations rather than the angles, since different Euler triples can describe
    // the same turn.
    EXPECT_NEAR(Quaternion::Angle(back, Quaternion::Euler({30, 200, 10})), 0.0f, 1e-2f);
    for (float v : {e.x, e.y, e.z}) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 360.0f);
    }
}

TEST(Color, ParsesHtmlHex) {
    struct Case {
        const char* text;
        bool ok;
        Color expected;
    };
    for (Case c : {Case{"#FF0000", true, {1, 0, 0, 1}}, Case{"#00ff0080", true, {0, 1, 0, 128 / 255.0f}},
                   Case{"#fff", true, {1, 1, 1, 1}}, Case{"red", true, {1, 0, 0, 1}},
                   Case{"#12345", false, {}}, Case{"#GG0000", false, {}}, Case{"", false, {}}}) {
        auto got = Color::ParseHtmlString(c.text);
        // Stops here on a mismatch, so an empty result is never dereferenced below.
        ASSERT_EQ(got.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_NEAR(got->r, c.expected.r, 1e-3f) << c.text;
            EXPECT_NEAR(got->g, c.expected.g, 1e-3f) << c.text;
            EXPECT_NEAR(got->a, c.expected.a, 1e-3f) << c.text;
        }
    }
}

}  // namespace
