#pragma once
// A timeline of tweens and callbacks played as one tween. Children are placed when added (configure a
// tween before adding it); a child's delay moves its place. The sequence drives its children by time, so
// a child's own Pause and time settings are ignored; endless children run one cycle (logged).
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/TweenCore.h"

class SequenceCore : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }

    // False (logged) when the child cannot join: it already started, belongs to a sequence, is this
    // sequence, or this sequence already started.
    bool Insert(double at, const std::shared_ptr<TweenCore>& child);
    bool Append(const std::shared_ptr<TweenCore>& child) { return Insert(length, child); }
    // At the place of the last tween or interval added.
    bool Join(const std::shared_ptr<TweenCore>& child) { return Insert(lastStart, child); }
    // Moves everything later by the child's length and puts it first.
    bool Prepend(const std::shared_ptr<TweenCore>& child);
    void InsertCallback(double at, std::function<void()> callback);
    void AppendCallback(std::function<void()> callback) { InsertCallback(length, std::move(callback)); }
    void AppendInterval(double seconds);
    void PrependInterval(double seconds);

    float CycleDuration() const override { return static_cast<float>(length); }

protected:
    void Startup() override {}
    void Evaluate(float easedT, int64_t cycle) override;
    void OnKilled(bool quiet) override;

private:
    struct Item {
        double start = 0.0;
        double length = 0.0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
    };

    bool CanAdd(const std::shared_ptr<TweenCore>& child) const;
    void Shift(double by);
    void MoveTo(double time);
    void Rewind();

    std::vector<Item> items;
    double length = 0.0;
    double lastStart = 0.0;
    double current = -1.0;  // timeline time last shown; before the start until the first step
    int64_t lastCycle = -1;
};
