/*
 * Turns elapsed time into eased progress for a subclass and fires the callbacks that are due.
 * Advance uses up the delay, starts the tween once and hands the new position to GotoPosition,
 * which finds the cycle and fraction, calls Evaluate, then reports. A callback may kill the tween,
 * so killed is checked again wherever more work follows one.
 */
#include "platform/tween/TweenCore.h"

#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "platform/runtime/Log.h"

double TweenCore::FullDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(CycleDuration()) * (loops < 1 ? 1 : loops);
}

void TweenCore::Fire(const std::function<void()>& fn, const char* what) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("[tween] {} callback threw: {}", what, e.what());
    } catch (...) {
        Log::Error("[tween] {} callback threw an unknown exception", what);
    }
}

void TweenCore::Start() {
    started = true;
    Startup();
    Fire(onStart, "OnStart");
}

bool TweenCore::Advance(float dt) {
    if (killed || parent) return false;
    if (TargetGone()) {
        KillSilently();
        return false;
    }
    if (!playing) return true;
    // The negated test also catches NaN, which becomes 0 just like a negative step.
    if (!(dt >= 0.0f)) dt = 0.0f;
    if (delayElapsed < delay) {
        delayElapsed += dt;
        if (delayElapsed < delay) return true;
        // Carries the excess into the first cycle: delay 0.5, elapsed 0.4 and dt 0.2 leave about
        // 0.1 to play.
        dt = delayElapsed - delay;
        delayElapsed = delay;
    }
    if (!started) {
        Start();
        if (killed) return false;
    }
    GotoPosition(std::fmin(position + dt, FullDuration()));
    if (killed) return false;
    if (completed) {
        Kill(false);
        return false;
    }
    return true;
}

void TweenCore::GotoPosition(double pos, bool quiet) {
    if (killed) return;
    if (!started) {
        if (quiet) {
            started = true;
            Startup();
        } else {
            Start();
            if (killed) return;
        }
    }
    const double full = FullDuration();
    const double cycle = CycleDuration();
    position = pos;
    int64_t index = 0;
    double fraction = 1.0;
    int64_t finished = 0;
    if (cycle > 0.0) {
        double cycles = pos / cycle;
        index = static_cast<int64_t>(std::floor(cycles));
        fraction = cycles - static_cast<double>(index);
        finished = index;
        // At or past the end the last cycle is shown in full: 3 loops give index 2, fraction 1 and
        // finished 3.
        if (pos >= full) {
            index = std::max<int64_t>(0, (loops < 1 ? 1 : loops) - 1);
            fraction = 1.0;
            finished = index + 1;
        } else if (fraction == 0.0 && index > 0) {
            // A frame that lands on a cycle's end shows that end, not the start of the next cycle.
            --index;
            fraction = 1.0;
        }
    } else {
        // A zero-length cycle can't be divided by, so the last one is shown at its end.
        index = loops > 1 ? loops - 1 : 0;
        finished = pos >= full ? index + 1 : 0;
    }
    bool backwards = loopType == LoopType::Yoyo && (index & 1) != 0;
    float t = static_cast<float>(backwards ? 1.0 - fraction : fraction);
    float eased = curve ? curve->Evaluate(t) : Easing::Evaluate(ease, t, overshoot, period);
    cycleIndex = index;
    Evaluate(eased, loopType == LoopType::Incremental ? index : 0);
    if (quiet) {
        // Counts the passed cycles as reported, so a later call that isn't quiet doesn't fire for
        // them.
        cyclesReported = finished;
        completed = pos >= full;
        return;
    }
    for (; cyclesReported < finished && !killed; ++cyclesReported)
        Fire(onStepComplete, "OnStepComplete");
    // Moving back lowers the count, so replayed cycles report again.
    if (finished < cyclesReported) cyclesReported = finished;
    if (killed) return;
    Fire(onUpdate, "OnUpdate");
    if (pos >= full) {
        if (!completed && !killed) {
            completed = true;
            Fire(onComplete, "OnComplete");
        }
    } else {
        completed = false;
    }
}

void TweenCore::Complete() {
    if (killed || completed) return;
    if (loops >= 0) {
        GotoPosition(FullDuration());
        return;
    }
    // Endless: the forward end of the cycle it is in.
    double cycle = CycleDuration();
    double end = cycle;
    if (cycle > 0.0) {
        double index = std::floor(position / cycle);
        // An odd Yoyo cycle runs backwards, so the one after it is used: cycle 2 s, position 3
        // gives index 1, then 2, and end 6.
        if (loopType == LoopType::Yoyo && std::fmod(index, 2.0) != 0.0) index += 1.0;
        end = (index + 1.0) * cycle;
    }
    GotoPosition(end);
    if (killed) return;
    // The full duration is infinite here, so GotoPosition doesn't set this for a finite end.
    completed = true;
    Fire(onComplete, "OnComplete");
}

void TweenCore::Kill(bool complete) {
    if (killed) return;
    if (complete) Complete();
    if (killed) return;
    // Set before the hook and callback, so a nested Kill returns at once and OnKill fires once.
    killed = true;
    OnKilled(false);
    Fire(onKill, "OnKill");
}

void TweenCore::KillSilently() {
    if (killed) return;
    killed = true;
    OnKilled(true);
}
