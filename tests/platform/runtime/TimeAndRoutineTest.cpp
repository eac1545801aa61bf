/*
 * Drives worlds through simulated frames to check fixed steps, coroutines and delayed calls
 * against scaled and real time. StepSeconds runs 60 frames per second, so 0.05 seconds are 3
 * frames, while Step runs a single frame of the given length. A routine runs up to its first wait
 * inside StartCoroutine and is resumed by later frames. Components keep counters or write to a
 * journal, and the tests read these between steps.
 */
#include <gtest/gtest.h>

#include <future>

#include "Recorder.h"
#include "platform/runtime/Log.h"

namespace {

struct Counter : Component {
    int fixed = 0;
    int frames = 0;
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++frames; }
};

TEST(FixedSteps, CountFollowsScaledTime) {
    struct Case {
        float timeScale;
        int expectedFixedSteps;
    };
    // One second of 60 fps frames, fixedDeltaTime 0.02.
    for (Case c : {Case{1.0f, 50}, Case{0.1f, 5}, Case{0.0f, 0}}) {
        World world;
        // Scaled time decides the number of fixed steps: at 0.1, one real second gives 0.1 scaled
        // seconds, or 5 steps of 0.02. Update still runs in all 60 frames, even at scale 0.
        world.time.timeScale = c.timeScale;
        auto* counter = world.CreateGameObject("c")->AddComponent<Counter>();
        world.StepSeconds(1.0f);
        EXPECT_EQ(counter->fixed, c.expectedFixedSteps) << "timeScale " << c.timeScale;
        EXPECT_EQ(counter->frames, 60);
        EXPECT_NEAR(world.time.unscaledTime, 1.0, 1e-4);
        EXPECT_NEAR(world.time.time, c.timeScale, 1e-4);
    }
}

TEST(FixedSteps, LongFrameIsClamped) {
    World world;
    auto* counter = world.CreateGameObject("c")->AddComponent<Counter>();
    world.Step(5.0f);  // a hitch
    EXPECT_NEAR(Time::deltaTime(), world.time.maximumDeltaTime, 1e-6);
    // 16 whole steps take 0.32 s; the remaining 0.013 s is too short for another one.
    EXPECT_EQ(counter->fixed, 16);  // 0.333 s of 0.02 s steps
}

struct Runner : Component {
    Journal* log = nullptr;
    // Writes a word after each kind of wait, so the journal shows when each of them ended.
    Routine Waits() {
        log->push_back("begin");
        co_await Seconds(0.5f);
        log->push_back("scaled");
        co_await RealSeconds(0.5f);
        log->push_back("real");
        co_await EndOfFrame();
        log->push_back("eof");
    }
    Routine Child(int* steps) {
        co_await NextFrame();
        ++*steps;
        co_await NextFrame();
        ++*steps;
    }
    Routine Parent(int* steps, bool* done) {
        // Awaiting a routine runs it as part of this one; done is set only after Child has
        // returned.
        co_await Child(steps);
        *done = true;
    }
    Routine Forever(int* ticks) {
        for (;;) {
            // Counts before waiting, so the start itself gives 1 and each later frame adds one.
            ++*ticks;
            co_await NextFrame();
        }
    }
    void LateUpdate() override {
        // Writes only when "real" is the newest entry, which places this hook between the
        // real-time wait and the end of the frame.
        if (log && !log->empty() && log->back() == "real") log->push_back("late");
    }
};

TEST(Routines, ScaledWaitStopsWithTimeScaleZeroButRealWaitRuns) {
    Journal j;  // outlives the world, whose teardown still writes to it
    World world;
    auto* r = world.CreateGameObject("r")->AddComponent<Runner>();
    // Must be set before the start, since Waits writes "begin" through it immediately.
    r->log = &j;
    r->StartCoroutine(r->Waits());
    EXPECT_EQ(j, (Journal{"begin"})) << "starts at once";
    world.time.timeScale = 0.0f;
    // Three real seconds pass, but the 0.5 second scaled wait makes no progress.
    world.StepSeconds(3.0f);
    EXPECT_EQ(j.size(), 1u);
    world.time.timeScale = 1.0f;
    world.StepSeconds(0.5f);
    EXPECT_EQ(j.back(), "scaled");
    world.time.timeScale = 0.0f;
    world.StepSeconds(0.5f);
    // RealSeconds resumes after Update; LateUpdate of the same frame then sees it, then the end of frame.
    EXPECT_EQ(j, (Journal{"begin", "scaled", "real", "late", "eof"}));
}

TEST(Routines, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    World world;
    auto* r = world.CreateGameObject("r")->AddComponent<Runner>();
    int steps = 0;
    bool done = false;
    // The start runs Parent and Child up to the first NextFrame, so steps is still 0 here. The
    // second frame finishes Child, and Parent goes on within that same frame.
    r->StartCoroutine(r->Parent(&steps, &done));
    world.Step(0.016f);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(done);
    world.Step(0.016f);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(done);
    EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST(Routines, StopByHandleAndWithOwner) {
    World world;
    auto* go = world.CreateGameObject("r");
    auto* r = go->AddComponent<Runner>();
    int a = 0, b = 0;
    RoutineHandle ha = r->StartCoroutine(r->Forever(&a));
    RoutineHandle hb = r->StartCoroutine(r->Forever(&b));
    world.StepSeconds(0.05f);  // 3 frames
    // One count at the start plus three frames.
    EXPECT_EQ(a, 4);
    // Stopping also empties the handle that was passed in. The other routine keeps running and
    // reaches 1 + 6 = 7.
    r->StopCoroutine(ha);
    EXPECT_FALSE(ha);
    world.StepSeconds(0.05f);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 7);
    EXPECT_TRUE(hb.IsRunning());
    go->SetActive(false);  // deactivation stops its routines
    EXPECT_FALSE(hb.IsRunning());
    // Reactivation does not bring stopped routines back, so b stays at 7.
    go->SetActive(true);
    world.StepSeconds(0.05f);
    EXPECT_EQ(b, 7);

    // The object is active again and accepts a new routine, which must then end along with its
    // destroyed owner.
    RoutineHandle hc = r->StartCoroutine(r->Forever(&a));
    world.Destroy(go);
    world.Step(0.016f);
    EXPECT_FALSE(hc.IsRunning());
    EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST(Routines, StartOnInactiveObjectWarnsAndReturnsEmptyHandle) {
    World world;
    auto* go = world.CreateGameObject("r");
    auto* r = go->AddComponent<Runner>();
    go->SetActive(false);
    int a = 0;
    Log::Capture capture;
    // Calling Forever only creates the routine. As the start is refused, its body never runs and a
    // stays 0.
    RoutineHandle h = r->StartCoroutine(r->Forever(&a));
    EXPECT_FALSE(h);
    EXPECT_EQ(a, 0);
    EXPECT_TRUE(capture.Contains("'r' is inactive", LogLevel::Warning));
}

TEST(Routines, AwaitFutureAndPropagateErrors) {
    World world;
    struct User : Component {
        int got = 0;
        // The future is taken by value and moved, so the suspended routine owns it while waiting.
        Routine Wait(std::future<int> f) { got = co_await Await(std::move(f)); }
        Routine Fail() {
            co_await NextFrame();
            throw std::runtime_error("lost connection");
        }
    };
    auto* u = world.CreateGameObject("net")->AddComponent<User>();
    std::promise<int> p;
    u->StartCoroutine(u->Wait(p.get_future()));
    world.StepSeconds(0.1f);
    EXPECT_EQ(u->got, 0);
    // The waiting routine picks the value up during the next frame, not inside set_value.
    p.set_value(42);
    world.Step(0.016f);
    EXPECT_EQ(u->got, 42);

    Log::Capture capture;
    // Fail gets past its start and throws when the next frame resumes it. The error is logged with
    // the object's name, and the routine is removed instead of the exception leaving Step.
    u->StartCoroutine(u->Fail());
    world.Step(0.016f);
    EXPECT_TRUE(capture.Contains("routine on 'net' threw: lost connection"));
    EXPECT_EQ(world.RoutineCount(), 0u);
}

struct Timer : Component {
    int rings = 0;
    int beats = 0;
    void Ring() { ++rings; }
    void Beat() { ++beats; }
};

TEST(DelayedCalls, FireOnceOnScaledTimeAndCancel) {
    World world;
    auto* go = world.CreateGameObject("t");
    auto* t = go->AddComponent<Timer>();
    t->Invoke(&Timer::Ring, 0.5f);
    // First call after 0.1 s, then one every 0.25 s; the third would be due at 0.6, after the half
    // second stepped below.
    t->InvokeRepeating(&Timer::Beat, 0.1f, 0.25f);
    EXPECT_TRUE(t->IsInvoking(&Timer::Ring));
    world.StepSeconds(0.5f);
    EXPECT_EQ(t->rings, 1);
    EXPECT_EQ(t->beats, 2);  // 0.1, 0.35
    EXPECT_FALSE(t->IsInvoking(&Timer::Ring));
    // Cancelling between two beats stops the repetition for good.
    t->CancelInvoke(&Timer::Beat);
    world.StepSeconds(1.0f);
    EXPECT_EQ(t->beats, 2);

    t->Invoke(&Timer::Ring, 0.2f);
    t->Invoke(&Timer::Ring, 0.3f);
    t->CancelInvoke(&Timer::Ring);  // cancels every pending call of that member
    world.StepSeconds(0.5f);
    EXPECT_EQ(t->rings, 1);

    // Comes due at 0.1 s, within the 0.3 s of inactivity, and is not made up for after
    // reactivation.
    t->Invoke(&Timer::Ring, 0.1f);
    go->SetActive(false);
    world.StepSeconds(0.3f);
    go->SetActive(true);
    world.StepSeconds(0.3f);
    EXPECT_EQ(t->rings, 1) << "a call due while the object is inactive is dropped";
}

}  // namespace
