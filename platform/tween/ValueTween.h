/*
 * Fixes the start value when the tween starts, then on each evaluation blends toward the end value
 * and passes the result to the setter.
 */
#pragma once
// A tween of one value read and written through a getter and a setter.
#include <functional>
#include <optional>
#include <utility>

#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenMath.h"

template <class T>
class ValueTween : public TweenCore {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end)
        : getter(std::move(getter)), setter(std::move(setter)), endValue(end) {}

    // Overrides the value read at start.
    std::optional<T> from;

protected:
    void Startup() override {
        startValue = from ? *from : (getter ? getter() : T{});
        // Replaces the offset with an absolute end, so a second run would add to it again: start
        // 10, offset 5 gives 15.
        if (relative) endValue = TweenMath<T>::Offset(startValue, endValue);
    }
    void Evaluate(float easedT, int64_t cycle) override {
        if (!setter) return;
        if (cycle == 0) {
            setter(TweenMath<T>::Lerp(startValue, endValue, easedT));
            return;
        }
        // Later incremental cycles shift both ends: 0 to 10 at cycle 2 runs from 20 to 30.
        T a = TweenMath<T>::Advance(startValue, endValue, cycle);
        T b = TweenMath<T>::Advance(startValue, endValue, cycle + 1);
        setter(TweenMath<T>::Lerp(a, b, easedT));
    }

private:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T endValue;
    T startValue{};
};
