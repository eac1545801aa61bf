/*
 * Forwards timeline edits from a weak handle to the SequenceCore it names. Both Create overloads
 * hand a new core to Tween::Launch, which registers it with a world, and keep only a weak pointer.
 * The builder methods lock that pointer, pass their arguments on and return the same handle for
 * chaining; when the core is gone the call does nothing.
 */
#include "platform/tween/Sequence.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/tween/SequenceCore.h"

Sequence Sequence::Create() {
    World* world = World::Current();
    if (!world) {
        Log::Error("[tween] Sequence::Create with no current world; ignored");
        return {};
    }
    // The duration is 0 because SequenceCore reports its timeline length as the cycle duration
    // instead.
    return Sequence(Tween::Launch(world, std::make_shared<SequenceCore>(), 0.0f, nullptr).Core());
}

Sequence Sequence::Create(const Component* owner) {
    World* world = owner ? owner->world() : nullptr;
    if (!world) {
        Log::Error("[tween] Sequence::Create on a target outside any world; ignored");
        return {};
    }
    return Sequence(Tween::Launch(world, std::make_shared<SequenceCore>(), 0.0f, owner).Core());
}

// The static cast holds because both Create calls wrap a SequenceCore; an empty handle gives null.
std::shared_ptr<SequenceCore> Sequence::LockSequence() const {
    return std::static_pointer_cast<SequenceCore>(Lock());
}

Sequence& Sequence::Append(const Tween& tween) {
    // An empty tween reaches the core as null, which CanAdd logs and refuses.
    if (auto s = LockSequence()) s->Append(tween.Lock());
    return *this;
}
Sequence& Sequence::Join(const Tween& tween) {
    if (auto s = LockSequence()) s->Join(tween.Lock());
    return *this;
}
Sequence& Sequence::Insert(float time, const Tween& tween) {
    if (auto s = LockSequence()) s->Insert(time, tween.Lock());
    return *this;
}
Sequence& Sequence::Prepend(const Tween& tween) {
    if (auto s = LockSequence()) s->Prepend(tween.Lock());
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (auto s = LockSequence()) s->AppendInterval(seconds);
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    if (auto s = LockSequence()) s->PrependInterval(seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (auto s = LockSequence()) s->AppendCallback(std::move(fn));
    return *this;
}
Sequence& Sequence::InsertCallback(float time, std::function<void()> fn) {
    if (auto s = LockSequence()) s->InsertCallback(time, std::move(fn));
    return *this;
}
