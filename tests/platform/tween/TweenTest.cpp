/*
 * Checks the life of a single tween, from delay and start through looping to completion or kill.
 * The tests animate plain values through getter and setter lambdas, step the fixture's world, and
 * compare the value with the ease worked out for the elapsed time. Callbacks that count or record
 * names show when each stage is reached. Others throw on purpose, to show that an error stays with
 * its own tween and the rest of the frame carries on.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "platform/runtime/Log.h"

namespace {

class ValueTweenTest : public TweenWorldTest {
protected:
    // The tween starts from whatever `value` holds when it begins, so tests set or reuse `value`
    // beforehand to choose the start.
    Tween Linear(float end, float duration) {
        return Tween::To([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    float value = 0.0f;
};

TEST_F(ValueTweenTest, DefaultEaseIsOutQuadAndTheEndIsExact) {
    Tween t = Tween::To([this] { return value; }, [this](float v) { value = v; }, 8.0f, 1.0f);
    Step(0.5f);
    // The value is 8 * 0.75, as the tween starts from 0.
    EXPECT_FLOAT_EQ(value, 6.0f);  // OutQuad(0.5) = 0.75
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 8.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(ValueTweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    int starts = 0;
    Tween t = Linear(10.0f, 1.0f).SetDelay(0.5f).OnStart([&] { ++starts; });
    Step(0.25f);
    value = 2.0f;  // moved during the delay: the tween starts from here
    Step(0.25f);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(value, 2.0f);
    Step(0.5f);
    // Halfway from 2 to 10. A start read at creation would have been 0 and given 5 here.
    EXPECT_FLOAT_EQ(value, 6.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(ValueTweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> expected;  // every 0.5 s
    };
    // A step that lands on the end of a cycle shows that cycle's end value, so Restart reads 1.0
    // at 1 s and not 0. Incremental carries each cycle on from the last one's end. The extra entry
    // closing each list checks that the value holds once the tween is over.
    const Case cases[] = {
        {LoopType::Restart, 2, {0.5f, 1.0f, 0.5f, 1.0f, 1.0f}},
        {LoopType::Yoyo, 4, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 0.0f}},
        {LoopType::Incremental, 3, {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.0f}},
    };
    for (const Case& c : cases) {
        // Must come before the tween is built and stepped, or the next case would start from the
        // value the last one left.
        value = 0.0f;
        int steps = 0;
        Tween t = Linear(1.0f, 1.0f).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
        for (size_t i = 0; i < c.expected.size(); ++i) {
            Step(0.5f);
            EXPECT_FLOAT_EQ(value, c.expected[i]) << static_cast<int>(c.type) << " at " << (i + 1) * 0.5f;
        }
        EXPECT_FALSE(t.IsActive());
        // The last cycle counts as a step too, so the count equals the number of loops.
        EXPECT_EQ(steps, c.loops);
    }
}

TEST_F(ValueTweenTest, EndlessYoyoKeepsGoing) {
    Tween t = Linear(1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    Step(101.25f);
    EXPECT_TRUE(t.IsPlaying());
    // Counting from 0, odd cycles run from 1 down to 0, so a quarter of the way through cycle 101
    // the value is 1 - 0.25.
    EXPECT_FLOAT_EQ(value, 0.75f);  // cycle 101 runs backwards
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(ValueTweenTest, UnscaledTweensRunWhileTheTimeScaleIsZero) {
    float scaledValue = 0.0f;
    Tween unscaled = Linear(1.0f, 1.0f).SetUpdate(true);
    Tween scaled = Tween::To([&] { return scaledValue; }, [&](float v) { scaledValue = v; }, 1.0f, 1.0f);
    world.time.timeScale = 0.0f;
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FLOAT_EQ(scaledValue, 0.0f);
    Step(0.5f);
    EXPECT_FALSE(unscaled.IsActive());
    EXPECT_TRUE(scaled.IsActive());
    world.time.timeScale = 0.5f;
    Step(1.0f);
    // The scaled tween made no progress while the time scale was 0, so this half second is its
    // first: OutQuad(0.5) = 0.75.
    EXPECT_FLOAT_EQ(scaledValue, 0.75f);  // half a second of scaled time, OutQuad
}

TEST_F(ValueTweenTest, CallbacksRunInOrderAndTweensCompleteInCreationOrder) {
    std::vector<std::string> events;
    Tween a = Linear(1.0f, 0.25f)
                  .OnStart([&] { events.push_back("a start"); })
                  .OnUpdate([&] { events.push_back("a update"); })
                  .OnComplete([&] {
                      // The push comes before the DelayedCall, so the recorded order shows the new
                      // tween waiting even though its delay is 0.
                      events.push_back("a complete");
                      // Created by a callback: first steps in the next frame.
                      Tween::DelayedCall(0.0f, [&] { events.push_back("c complete"); });
                  })
                  .OnKill([&] { events.push_back("a kill"); });
    float other = 0.0f;
    Tween b = Tween::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.25f).OnComplete([&] {
        events.push_back("b complete");
    });
    Step(0.25f);
    // 0.25 s is two frames, hence two updates. Ending normally also runs OnKill, after OnComplete,
    // and a is finished off completely before b completes.
    EXPECT_EQ(events, (std::vector<std::string>{"a start", "a update", "a update", "a complete", "a kill",
                                                "b complete"}));
    Step(kFrame);
    EXPECT_EQ(events.back(), "c complete");
}

TEST_F(ValueTweenTest, KillCompleteAndPauseByHandle) {
    bool completed = false;
    Tween t = Linear(4.0f, 1.0f).OnComplete([&] { completed = true; });
    Step(0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Step(1.0f);
    // The paused second adds nothing: the value stays at the 4 * 0.25 reached before the pause,
    // and Play resumes from there.
    EXPECT_FLOAT_EQ(value, 1.0f);
    t.Play();
    Step(0.25f);
    EXPECT_FLOAT_EQ(value, 2.0f);
    // Complete takes effect at once, without a frame: the end value is set, the callback runs and
    // the handle goes inactive.
    t.Complete();
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(value, 4.0f);
    EXPECT_FALSE(t.IsActive());

    completed = false;
    Tween killed = Linear(0.0f, 1.0f).OnComplete([&] { completed = true; });
    Step(0.5f);
    killed.Kill();
    Step(1.0f);
    EXPECT_FALSE(completed);
    // This tween started from the 4 left by the first one, so half a second toward 0 gives 2, and
    // Kill leaves it there.
    EXPECT_FLOAT_EQ(value, 2.0f);
    // Calls on a dead handle do nothing.
    killed.Kill(true);
    killed.SetDelay(1.0f).Pause();
    EXPECT_FALSE(killed.IsActive());
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(ValueTweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    int a = 0, b = 0;
    float other = 0.0f;
    bool completed = false;
    // The addresses serve only as identities here; the tweens never read or write the ints a and
    // b.
    Tween first = Linear(1.0f, 1.0f).SetTarget(&a);
    Tween second =
        Tween::Value(0.0f, 5.0f, 1.0f, [](float) {}).SetTarget(&a).OnComplete([&] { completed = true; });
    Tween third = Tween::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetTarget(&b);
    Step(0.5f);
    EXPECT_TRUE(Tween::IsTweening(&a));
    EXPECT_EQ(Tween::Kill(&a), 2);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    // Killing by target skips OnComplete unless the second argument asks for completion.
    EXPECT_FALSE(completed);
    EXPECT_FALSE(Tween::IsTweening(&a));
    float frozen = value;
    Step(1.0f);
    EXPECT_FLOAT_EQ(value, frozen);
    EXPECT_FLOAT_EQ(other, 1.0f);

    // Killing with completion jumps to the end first.
    Tween last = Linear(9.0f, 1.0f).SetTarget(&a).OnComplete([&] { completed = true; });
    Step(0.25f);
    EXPECT_EQ(Tween::Kill(&a, true), 1);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(value, 9.0f);
}

TEST_F(ValueTweenTest, ACallbackThatThrowsIsLoggedAndTheFrameGoesOn) {
    Log::Capture log;
    float other = 0.0f;
    Tween bad = Linear(1.0f, 0.5f).OnUpdate([] { throw std::runtime_error("boom"); });
    Tween good = Tween::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.5f);
    Step(0.5f);
    EXPECT_TRUE(log.Contains("[tween] OnUpdate callback threw: boom", LogLevel::Error));
    // The throwing callback ran in each of the four frames and its tween still reached the end: an
    // error in OnUpdate is logged but does not stop the tween.
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FLOAT_EQ(other, 1.0f);
}

TEST_F(ValueTweenTest, ASetterThatThrowsKillsOnlyItsTween) {
    Log::Capture log;
    Tween bad =
        Tween::To([] { return 0.0f; }, [](float) { throw std::runtime_error("bad setter"); }, 1.0f, 1.0f);
    Tween good = Linear(1.0f, 0.5f);
    Step(0.5f);
    EXPECT_TRUE(log.Contains("bad setter", LogLevel::Error));
    // A setter error is treated differently from a callback error: the tween itself is dropped,
    // halfway through its second, while the other one finishes.
    EXPECT_FALSE(bad.IsActive());
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(ValueTweenTest, AuthoredCurveAndRelativeEnd) {
    value = 1.0f;
    EaseCurve swing{{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}};
    // Relative adds the start to the end, so the range is 1 to 1 + 2 = 3. The curve peaks at 1
    // halfway and returns to 0, so the tween finishes on its start value, not on 3.
    Linear(2.0f, 1.0f).SetRelative().SetEase(swing);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 3.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(ValueTweenTest, ValueTweensOfEachType) {
    Vector2 v2;
    Vector3 v3;
    Color color = Color::black();
    Quaternion q = Quaternion::identity();
    Tween::Value(Vector2(0, 0), Vector2(2, 4), 1.0f, [&](Vector2 v) { v2 = v; }).SetEase(Ease::Linear);
    Tween::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3(2, 0, -2), 1.0f).SetEase(Ease::Linear);
    // Black is opaque and the end is white with alpha 0, so the colour channels rise while alpha
    // falls, both meeting 0.5 halfway.
    Tween::To([&] { return color; }, [&](Color c) { color = c; }, Color::white().WithAlpha(0.0f), 1.0f)
        .SetEase(Ease::Linear);
    Tween::To([&] { return q; }, [&](Quaternion r) { q = r; }, Quaternion::Euler(0, 90, 0), 1.0f)
        .SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_EQ(v2, Vector2(1, 2));
    EXPECT_EQ(v3, Vector3(1, 0, -1));
    EXPECT_FLOAT_EQ(color.g, 0.5f);
    EXPECT_FLOAT_EQ(color.a, 0.5f);
    EXPECT_NEAR(q.eulerAngles().y, 45.0f, 1e-3f);
}

TEST_F(ValueTweenTest, DelayedCallAndZeroDuration) {
    int calls = 0;
    Tween::DelayedCall(0.5f, [&] { ++calls; });
    Linear(3.0f, 0.0f);
    // One frame is enough for the zero-duration tween to set its end value, while the delayed call
    // has 0.375 s left.
    Step(kFrame);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_EQ(calls, 0);
    Step(0.5f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
