#pragma once
// Timeline and settings of one tween; what it drives comes from a subclass. The TweenSystem (or the
// sequence holding it) owns it; handles see it weakly. Main thread only.
//
// Timeline: the delay, then `loops` cycles of `duration` seconds (-1 loops: without end). The start values
// are read when the delay ends. Callback order within one step: OnStart (once, when the delay ends),
// OnStepComplete (per finished cycle), OnUpdate, OnComplete (once, at the end), then OnKill when it goes.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/runtime/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/EaseCurve.h"
#include "platform/tween/LoopType.h"

class World;
class SequenceCore;

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Settings.
    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    float overshoot = Easing::kUnset;
    float period = Easing::kDefaultPeriod;
    std::shared_ptr<const EaseCurve> curve;  // replaces `ease` when set
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaledTime = false;
    bool relative = false;
    // Identity for kill-by-target; with a lifetime, the tween also stops silently once the target dies.
    const void* target = nullptr;
    std::shared_ptr<Lifetime> targetLife;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    World* world = nullptr;
    SequenceCore* parent = nullptr;

    // State.
    bool playing = true;
    bool started = false;
    bool completed = false;
    bool killed = false;

    bool TargetGone() const { return targetLife && !targetLife->alive; }
    // One cycle, in seconds.
    virtual float CycleDuration() const { return duration; }
    // Every cycle, delay excluded; infinite for endless loops.
    double FullDuration() const;
    double Position() const { return position; }
    float DelayElapsed() const { return delayElapsed; }

    // Steps a tween the system runs by dt seconds. False once it is gone (killed, finished, target dead).
    bool Advance(float dt);
    // Puts the tween `pos` seconds into its cycles, starting it first if it has not started; used by
    // sequences and Complete. Fires the callbacks due unless `quiet`.
    void GotoPosition(double pos, bool quiet = false);
    // To the end, with OnComplete. An endless tween ends at the end of a forward cycle.
    void Complete();
    // OnKill once; with `complete`, Complete first.
    void Kill(bool complete = false);
    // Target gone or world going: no callbacks at all.
    void KillSilently();

protected:
    // Reads the start values (and, for sequences, fixes the layout). Runs once.
    virtual void Startup() = 0;
    // easedT is the eased progress of the current cycle (Back and Elastic go beyond [0, 1]); cycle counts
    // from 0.
    virtual void Evaluate(float easedT, int64_t cycle) = 0;
    virtual void OnKilled(bool /*quiet*/) {}

    // The cycle being shown (counting from 0), whatever the loop type.
    int64_t CurrentCycle() const { return cycleIndex; }
    // Runs a callback; an exception is logged ("[tween] ...") and the frame goes on.
    void Fire(const std::function<void()>& fn, const char* what);

private:
    void Start();

    float delayElapsed = 0.0f;
    double position = 0.0;
    int64_t cyclesReported = 0;
    int64_t cycleIndex = 0;
};
