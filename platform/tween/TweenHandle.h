#pragma once
// What every tween handle offers: fluent settings and control of a running tween. A handle is a weak
// reference held by value; once its tween is gone (finished, killed, its target destroyed, its world
// closed) every call is a no-op and the queries read false. Settings take effect at start: set them in
// the same frame the tween is created.
#include <functional>
#include <memory>
#include <utility>

#include "platform/runtime/Object.h"
#include "platform/tween/TweenCore.h"

template <class Self>
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenCore> core) : core(std::move(core)) {}

    // Eases: a named curve (Back's overshoot or Elastic's amplitude and period adjustable), or an authored
    // curve evaluated over the normalised time.
    Self& SetEase(Ease ease) {
        if (auto c = Lock()) {
            c->ease = ease;
            c->curve.reset();
        }
        return self();
    }
    Self& SetEase(Ease ease, float overshootOrAmplitude, float period = Easing::kDefaultPeriod) {
        if (auto c = Lock()) {
            c->ease = ease;
            c->overshoot = overshootOrAmplitude;
            c->period = period;
            c->curve.reset();
        }
        return self();
    }
    Self& SetEase(EaseCurve curve) {
        if (auto c = Lock()) c->curve = std::make_shared<const EaseCurve>(std::move(curve));
        return self();
    }
    Self& SetEase(std::shared_ptr<const EaseCurve> curve) {
        if (auto c = Lock()) c->curve = std::move(curve);
        return self();
    }
    Self& SetDelay(float seconds) {
        if (auto c = Lock()) c->delay = seconds > 0.0f ? seconds : 0.0f;
        return self();
    }
    // loops: cycles to run (-1: without end).
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        if (auto c = Lock()) {
            c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
            c->loopType = type;
        }
        return self();
    }
    // true: unscaled time, so the tween runs while the time scale is 0.
    Self& SetUpdate(bool unscaledTime) {
        if (auto c = Lock()) c->unscaledTime = unscaledTime;
        return self();
    }
    // The end value is an offset from the start value.
    Self& SetRelative(bool relative = true) {
        if (auto c = Lock()) c->relative = relative;
        return self();
    }
    // Kill-by-target identity. An engine object also bounds the tween's life: once it is destroyed the
    // tween stops silently.
    Self& SetTarget(const Object* target) {
        if (auto c = Lock()) {
            c->target = target ? dynamic_cast<const void*>(target) : nullptr;
            c->targetLife = target ? target->lifetime() : nullptr;
        }
        return self();
    }
    // Identity only: the caller keeps the target alive or kills the tween first.
    Self& SetTarget(const void* target) {
        if (auto c = Lock()) c->target = target;
        return self();
    }

    // Callbacks (see TweenCore.h for their order). An exception from one is logged and the frame goes on.
    Self& OnStart(std::function<void()> fn) { return Set(&TweenCore::onStart, std::move(fn)); }
    Self& OnUpdate(std::function<void()> fn) { return Set(&TweenCore::onUpdate, std::move(fn)); }
    Self& OnStepComplete(std::function<void()> fn) { return Set(&TweenCore::onStepComplete, std::move(fn)); }
    Self& OnComplete(std::function<void()> fn) { return Set(&TweenCore::onComplete, std::move(fn)); }
    Self& OnKill(std::function<void()> fn) { return Set(&TweenCore::onKill, std::move(fn)); }

    // Stops the tween where it is (OnKill runs); with `complete`, it first jumps to the end (OnComplete).
    void Kill(bool complete = false) {
        if (auto c = Lock()) c->Kill(complete);
    }
    // Jumps to the end, runs OnComplete and ends the tween.
    void Complete() {
        if (auto c = Lock()) {
            c->Complete();
            c->Kill(false);
        }
    }
    void Pause() {
        if (auto c = Lock()) c->playing = false;
    }
    void Play() {
        if (auto c = Lock()) c->playing = true;
    }
    void TogglePause() {
        if (auto c = Lock()) c->playing = !c->playing;
    }

    // Not finished, not killed, target alive.
    bool IsActive() const { return static_cast<bool>(Lock()); }
    // Active and not paused (a tween waiting out its delay is playing).
    bool IsPlaying() const {
        auto c = Lock();
        return c && c->playing;
    }
    // Seconds of one cycle; of every cycle with includeLoops (infinite for endless loops).
    double Duration(bool includeLoops = true) const {
        auto c = Lock();
        return !c ? 0.0 : (includeLoops ? c->FullDuration() : c->CycleDuration());
    }
    // Seconds played, delay excluded.
    double Elapsed() const {
        auto c = Lock();
        return c ? c->Position() : 0.0;
    }
    explicit operator bool() const { return IsActive(); }

    const std::weak_ptr<TweenCore>& Core() const { return core; }
    // Null unless the tween is alive.
    std::shared_ptr<TweenCore> Lock() const {
        auto c = core.lock();
        return c && !c->killed && !c->TargetGone() ? c : nullptr;
    }

protected:
    std::weak_ptr<TweenCore> core;

private:
    Self& self() { return static_cast<Self&>(*this); }
    Self& Set(std::function<void()> TweenCore::*slot, std::function<void()> fn) {
        if (auto c = Lock()) (*c).*slot = std::move(fn);
        return self();
    }
};
