#pragma once
// A sequence: tweens and callbacks on one timeline, played, looped, eased (Linear by default), paused
// and killed as one tween.
//
//   Sequence s = Sequence::Create();
//   s.AppendInterval(1.0f);
//   s.Append(Tween::ToLocalPosition(t, end, 0.5f));
//   s.Join(Tween::ToScale(t, 1.0f, 0.5f));       // with the last step (tween or interval) added
//   s.AppendCallback([] { ... });
//
// Build it in the frame it is created, with tweens created in that frame: once it has started, additions
// are ignored (logged). Children belong to it: their handles still read IsActive and can Kill them, but
// stepping, pausing and time follow the sequence. Killing the sequence kills its children.
#include <functional>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"

class Component;
class SequenceCore;

class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;

    // In the current world; with an owner, in its world and targeting it (see Tween::To).
    static Sequence Create();
    static Sequence Create(const Component* owner);

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the start of the tween or interval added last.
    Sequence& Join(const Tween& tween);
    // At `time` seconds into the timeline.
    Sequence& Insert(float time, const Tween& tween);
    // At the start, everything else later by its length.
    Sequence& Prepend(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float time, std::function<void()> fn);

private:
    explicit Sequence(std::weak_ptr<TweenCore> core) : TweenHandle<Sequence>(std::move(core)) {}
    std::shared_ptr<SequenceCore> LockSequence() const;
};
