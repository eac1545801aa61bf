/*
 * Checks how a sequence places its children on one timeline and plays them as a unit. Each test
 * builds a sequence from linear float tweens or scale tweens, advances the fixture's world by
 * frames, then compares the values reached with positions worked out on that timeline. Recorded
 * event names show callback order where it matters. Loops, nesting, unscaled time and killing are
 * tested on the sequence as a whole, with effects read from its children.
 */
#include <string>
#include <vector>

#include "TweenTestSupport.h"

namespace {

class SequenceTest : public TweenWorldTest {
protected:
    // Getter and setter both hold a reference to `value`, so the float must outlive the tween. The
    // linear ease makes progress equal elapsed time over duration, which lets the tests expect
    // plain fractions.
    Tween LinearTo(float& value, float end, float duration) {
        return Tween::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    std::function<void()> Record(std::string event) {
        return [this, event] { events.push_back(event); };
    }
    std::vector<std::string> events;
    float a = 0.0f, b = 0.0f, c = 0.0f;
};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbackRunInTimelineOrder) {
    Sequence s = Sequence::Create();
    s.Append(LinearTo(a, 1.0f, 1.0f).OnStart(Record("a start")).OnComplete(Record("a done")))
        .Join(LinearTo(b, 1.0f, 0.5f).OnStart(Record("b start")).OnComplete(Record("b done")))
        .AppendInterval(0.5f)
        .AppendCallback(Record("callback"))
        .Append(LinearTo(c, 1.0f, 1.0f).OnStart(Record("c start")).OnComplete(Record("c done")))
        .OnComplete(Record("sequence done"));
    // a runs over [0, 1] and b, joined to it, over [0, 0.5]. The interval ends at 1.5, where the
    // callback sits, and c fills [1.5, 2.5].
    EXPECT_DOUBLE_EQ(s.Duration(), 2.5);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(c, 0.0f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(c, 1.0f);
    EXPECT_FALSE(s.IsActive());
    // b finishes before a although it was added later: events follow timeline position, and the
    // sequence's own completion comes after its last child's.
    EXPECT_EQ(events, (std::vector<std::string>{"a start", "b start", "b done", "a done", "callback",
                                                "c start", "c done", "sequence done"}));
}

TEST_F(SequenceTest, InsertPrependAndChildDelaysPlaceTweens) {
    Sequence s = Sequence::Create();
    // Insert puts a at [1, 1.5] and Append puts b after it, at [1.75, 2.25] once its delay is
    // counted. Each prepend then shifts what is already there, by 0.5 and then by 0.25.
    s.Insert(1.0f, LinearTo(a, 1.0f, 0.5f))
        .Append(LinearTo(b, 1.0f, 0.5f).SetDelay(0.25f))
        .PrependInterval(0.5f)
        .Prepend(LinearTo(c, 1.0f, 0.25f));
    // c [0, 0.25], interval, a [1.75, 2.25], b [2.5, 3.0].
    EXPECT_DOUBLE_EQ(s.Duration(), 3.0);
    Step(1.75f);
    EXPECT_FLOAT_EQ(c, 1.0f);
    EXPECT_FLOAT_EQ(a, 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(SequenceTest, AJoinAfterAnIntervalStartsWithTheInterval) {
    // A pop-in with nothing to move: wait, a short wait standing in for the move, the growth joined to it.
    Sequence s = Sequence::Create();
    // Join takes the start of the item added last, here the second interval at 0.5, so a covers
    // [0.5, 1.0] and outlasts that interval.
    s.AppendInterval(0.5f).AppendInterval(0.25f).Join(LinearTo(a, 1.0f, 0.5f));
    EXPECT_DOUBLE_EQ(s.Duration(), 1.0);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.0f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, ChildrenReadTheirStartWhenTheyBegin) {
    Transform* frame = NewTransform("frame");
    Sequence s = Sequence::Create();
    s.Append(Tween::ToScale(frame, 1.2f, 0.25f).SetEase(Ease::Linear))
        .Append(Tween::ToScale(frame, 1.0f, 0.25f).SetEase(Ease::Linear));
    Step(0.25f);
    EXPECT_NEAR(frame->localScale().x, 1.2f, 1e-6f);
    Step(0.125f);
    // Halfway from 1.2 to 1.0. Had the second tween read its start when it was created, at scale
    // 1, it would have stayed at 1.0 throughout.
    EXPECT_NEAR(frame->localScale().x, 1.1f, 1e-6f);
    Step(0.125f);
    EXPECT_NEAR(frame->localScale().x, 1.0f, 1e-6f);
}

TEST_F(SequenceTest, YoyoSequenceRunsItsChildrenBackwards) {
    Sequence s = Sequence::Create();
    s.Append(LinearTo(a, 1.0f, 1.0f)).Append(LinearTo(b, 1.0f, 1.0f)).SetLoops(2, LoopType::Yoyo);
    // The forward pass takes 2 s and the way back another 2 s. At 2.5 s the timeline position is
    // 1.5, so b is at 0.5 again while a still holds 1.
    const float expectedA[] = {0.5f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f};
    const float expectedB[] = {0.0f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 8; ++i) {
        Step(0.5f);
        EXPECT_FLOAT_EQ(a, expectedA[i]) << "at " << (i + 1) * 0.5f;
        EXPECT_FLOAT_EQ(b, expectedB[i]) << "at " << (i + 1) * 0.5f;
    }
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RestartingSequenceReplaysChildrenAndCallbacks) {
    int calls = 0;
    Sequence s = Sequence::Create();
    s.Append(LinearTo(a, 1.0f, 1.0f)).InsertCallback(0.5f, [&] { ++calls; }).SetLoops(3);
    Step(1.5f);
    // The second cycle starts from 0 again, not from the 1 that the first cycle left behind;
    // rereading the start would give 1 here. The callback has fired at 0.5 and 1.5.
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(calls, 2);
    Step(1.5f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedSequencesAndUnscaledTime) {
    Sequence inner = Sequence::Create();
    inner.Append(LinearTo(b, 1.0f, 0.5f));
    Sequence outer = Sequence::Create();
    outer.AppendInterval(0.5f).Append(inner).Append(LinearTo(c, 1.0f, 0.5f)).SetUpdate(true);
    EXPECT_DOUBLE_EQ(outer.Duration(), 1.5);
    world.time.timeScale = 0.0f;
    Step(0.75f);
    // The inner sequence sits at [0.5, 1.0] and is halfway at 0.75. Setting unscaled time on the
    // outer sequence is enough for its children to move while the time scale is 0.
    EXPECT_FLOAT_EQ(b, 0.5f);
    Step(0.75f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(c, 1.0f);
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(SequenceTest, KillingASequenceKillsItsChildren) {
    Tween child = LinearTo(a, 1.0f, 1.0f).OnKill(Record("child killed"));
    Sequence s = Sequence::Create();
    s.Append(child);
    Step(0.25f);
    EXPECT_TRUE(child.IsActive());
    s.Kill();
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(events, std::vector<std::string>{"child killed"});
    Step(1.0f);
    // The value stays where the kill left it, with no jump to the end and no return to the start.
    EXPECT_FLOAT_EQ(a, 0.25f);
}

}  // namespace
