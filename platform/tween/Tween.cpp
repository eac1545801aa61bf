/*
 * Turns each creating call into a TweenCore subclass, a world and an optional target, and hands
 * them to Launch, which registers the core with the world's TweenSystem and returns a weak handle.
 * The helpers in the unnamed namespace look up the world and build value, shake and path cores. A
 * missing world is logged there and ends as an empty handle. The by-target calls near the end find
 * tweens through the same address that Launch stored.
 */
#include "platform/tween/Tween.h"

#include <utility>

#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/tween/PathTween.h"
#include "platform/tween/ShakeTween.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/ValueTween.h"

namespace {

// The null result is passed on to Launch, which then returns an empty handle, so the failure is
// logged here once and needs no test in the callers.
World* CurrentWorld(const char* what) {
    World* world = World::Current();
    if (!world) Log::Error("[tween] {} with no current world; ignored", what);
    return world;
}

World* WorldOf(const Component* owner, const char* what) {
    if (!owner) {
        Log::Error("[tween] {} on a null target; ignored", what);
        return nullptr;
    }
    World* world = owner->world();
    if (!world) Log::Error("[tween] {} on a target outside any world; ignored", what);
    return world;
}

template <class T>
Tween MakeValue(World* world, const Object* target, std::function<T()> getter, std::function<void(T)> setter,
                T end, float duration) {
    auto core = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end);
    return Tween::Launch(world, std::move(core), duration, target);
}

template <class T>
Tween MakeFromTo(T from, T to, float duration, std::function<void(T)> onValue) {
    auto core = std::make_shared<ValueTween<T>>(nullptr, std::move(onValue), to);
    // With no getter to read a start from, the start value is written into the core before launch.
    core->from = from;
    return Tween::Launch(CurrentWorld("Value"), std::move(core), duration, nullptr);
}

Tween EulerTween(Transform* t, Vector3 endEuler, float duration, RotateMode mode, bool local) {
    // Fast goes through a quaternion, so a turn from 0 to 350 degrees takes the 10 degrees back.
    if (mode == RotateMode::Fast) {
        Quaternion end = Quaternion::Euler(endEuler);
        // The Quaternion argument picks the quaternion overloads, so this does not come back to
        // EulerTween.
        return local ? Tween::ToLocalRotation(t, end, duration) : Tween::ToRotation(t, end, duration);
    }
    // Tested before the t->world() call below, which a null t would break.
    if (!WorldOf(t, "ToRotation")) return {};
    // Through the angles as given: the start is read back as Euler angles, the end is taken literally.
    std::function<Vector3()> getter = [t, local] { return local ? t->localEulerAngles() : t->eulerAngles(); };
    std::function<void(Vector3)> setter = [t, local](Vector3 e) {
        if (local)
            t->SetLocalEulerAngles(e);
        else
            t->SetEulerAngles(e);
    };
    // Each angle is interpolated as a plain number, so an end of 720 from 0 makes two full turns.
    return MakeValue<Vector3>(t->world(), t, std::move(getter), std::move(setter), endEuler, duration);
}

Tween Shake(Transform* t, ShakeChannel channel, float duration, Vector3 strength, int vibrato,
            float randomness, bool snapping, bool fadeOut) {
    World* world = WorldOf(t, "Shake");
    if (!world) return {};
    auto core = std::make_shared<ShakeTween>(t, channel, strength, vibrato, randomness, snapping, fadeOut);
    // The core keeps t as a raw pointer, so t is also given as the target: that ties the tween to
    // the transform's life.
    return Tween::Launch(world, std::move(core), duration, t);
}

Tween Path(World* world, const Object* target, std::function<Vector3()> getter,
           std::function<void(Vector3)> setter, std::vector<Vector3> waypoints, float duration) {
    auto core = std::make_shared<PathTween>(std::move(getter), std::move(setter), std::move(waypoints));
    return Tween::Launch(world, std::move(core), duration, target);
}

}  // namespace

Tween Tween::Launch(World* world, std::shared_ptr<TweenCore> core, float duration, const Object* target) {
    if (!world || !core) return {};
    // A negative duration or NaN fails the test and becomes 0.
    core->duration = duration > 0.0f ? duration : 0.0f;
    if (target) {
        // The cast gives the address of the whole object, whichever base pointer came in. The
        // typed Kill, Complete and IsTweening overloads cast the same way, so a Component pointer
        // and an Object pointer to one object match even if their addresses differ.
        core->target = dynamic_cast<const void*>(target);
        core->targetLife = target->lifetime();
    }
    // Made before the move below, after which core may be empty. The handle holds only a weak
    // pointer and the system is handed the owning one, so dropping the handle leaves the tween
    // running.
    Tween handle{std::weak_ptr<TweenCore>(core)};
    TweenSystem::Of(*world).Add(std::move(core));
    return handle;
}

// These five overloads have no target, so the by-target calls cannot find their tweens unless one
// is set later; keep the handle to stop them.
Tween Tween::To(std::function<float()> g, std::function<void(float)> s, float end, float d) {
    return MakeValue<float>(CurrentWorld("To"), nullptr, std::move(g), std::move(s), end, d);
}
Tween Tween::To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end, float d) {
    return MakeValue<Vector2>(CurrentWorld("To"), nullptr, std::move(g), std::move(s), end, d);
}
Tween Tween::To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float d) {
    return MakeValue<Vector3>(CurrentWorld("To"), nullptr, std::move(g), std::move(s), end, d);
}
Tween Tween::To(std::function<Color()> g, std::function<void(Color)> s, Color end, float d) {
    return MakeValue<Color>(CurrentWorld("To"), nullptr, std::move(g), std::move(s), end, d);
}
Tween Tween::To(std::function<Quaternion()> g, std::function<void(Quaternion)> s, Quaternion end, float d) {
    return MakeValue<Quaternion>(CurrentWorld("To"), nullptr, std::move(g), std::move(s), end, d);
}

// With an owner, the world comes from it rather than from the current one. A null o gives a null
// world, and Launch returns before it touches the target.
Tween Tween::To(const Component* o, std::function<float()> g, std::function<void(float)> s, float end,
                float d) {
    return MakeValue<float>(WorldOf(o, "To"), o, std::move(g), std::move(s), end, d);
}
Tween Tween::To(const Component* o, std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end,
                float d) {
    return MakeValue<Vector2>(WorldOf(o, "To"), o, std::move(g), std::move(s), end, d);
}
Tween Tween::To(const Component* o, std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end,
                float d) {
    return MakeValue<Vector3>(WorldOf(o, "To"), o, std::move(g), std::move(s), end, d);
}
Tween Tween::To(const Component* o, std::function<Color()> g, std::function<void(Color)> s, Color end,
                float d) {
    return MakeValue<Color>(WorldOf(o, "To"), o, std::move(g), std::move(s), end, d);
}
Tween Tween::To(const Component* o, std::function<Quaternion()> g, std::function<void(Quaternion)> s,
                Quaternion end, float d) {
    return MakeValue<Quaternion>(WorldOf(o, "To"), o, std::move(g), std::move(s), end, d);
}

Tween Tween::Value(float from, float to, float d, std::function<void(float)> fn) {
    return MakeFromTo<float>(from, to, d, std::move(fn));
}
Tween Tween::Value(Vector2 from, Vector2 to, float d, std::function<void(Vector2)> fn) {
    return MakeFromTo<Vector2>(from, to, d, std::move(fn));
}
Tween Tween::Value(Vector3 from, Vector3 to, float d, std::function<void(Vector3)> fn) {
    return MakeFromTo<Vector3>(from, to, d, std::move(fn));
}
Tween Tween::Value(Color from, Color to, float d, std::function<void(Color)> fn) {
    return MakeFromTo<Color>(from, to, d, std::move(fn));
}

// A tween of no length whose whole wait is its delay: with 3, fn runs as the completion callback
// once 3 seconds have passed. In a sequence the delay moves its place, so appended to a 2 second
// timeline it lands at 5.
Tween Tween::DelayedCall(float delay, std::function<void()> fn) {
    auto core = std::make_shared<ValueTween<float>>(nullptr, nullptr, 0.0f);
    core->delay = delay > 0.0f ? delay : 0.0f;
    core->onComplete = std::move(fn);
    return Launch(CurrentWorld("DelayedCall"), std::move(core), 0.0f, nullptr);
}

// The transform shortcuts test t first, because t->world() uses it directly. The lambdas hold the
// raw pointer, and t is passed as target so that the tween ends when the transform is destroyed.
Tween Tween::ToPosition(Transform* t, Vector3 end, float d) {
    if (!WorldOf(t, "ToPosition")) return {};
    return MakeValue<Vector3>(
        t->world(), t, [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, end, d);
}
Tween Tween::ToLocalPosition(Transform* t, Vector3 end, float d) {
    if (!WorldOf(t, "ToLocalPosition")) return {};
    return MakeValue<Vector3>(
        t->world(), t, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, end,
        d);
}
Tween Tween::ToScale(Transform* t, Vector3 end, float d) {
    if (!WorldOf(t, "ToScale")) return {};
    return MakeValue<Vector3>(
        t->world(), t, [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, end, d);
}
Tween Tween::ToScale(Transform* t, float end, float d) {
    return ToScale(t, Vector3(end, end, end), d);
}
Tween Tween::ToRotation(Transform* t, Quaternion end, float d) {
    if (!WorldOf(t, "ToRotation")) return {};
    return MakeValue<Quaternion>(
        t->world(), t, [t] { return t->rotation(); }, [t](Quaternion q) { t->SetRotation(q); }, end, d);
}
Tween Tween::ToLocalRotation(Transform* t, Quaternion end, float d) {
    if (!WorldOf(t, "ToLocalRotation")) return {};
    return MakeValue<Quaternion>(
        t->world(), t, [t] { return t->localRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); }, end,
        d);
}
Tween Tween::ToRotation(Transform* t, Vector3 endEuler, float d, RotateMode mode) {
    return EulerTween(t, endEuler, d, mode, false);
}
Tween Tween::ToLocalRotation(Transform* t, Vector3 endEuler, float d, RotateMode mode) {
    return EulerTween(t, endEuler, d, mode, true);
}

// Snapping is open only to the position shakes; the others pass false, as ShakeTween reads it for
// the Position channel alone.
Tween Tween::ShakePosition(Transform* t, float d, Vector3 strength, int vibrato, float randomness,
                           bool snapping, bool fadeOut) {
    return Shake(t, ShakeChannel::Position, d, strength, vibrato, randomness, snapping, fadeOut);
}
// A single strength is spread over the three axes, so 1 shakes with (1, 1, 1).
Tween Tween::ShakePosition(Transform* t, float d, float strength, int vibrato, float randomness,
                           bool snapping, bool fadeOut) {
    return Shake(t, ShakeChannel::Position, d, Vector3(strength, strength, strength), vibrato, randomness,
                 snapping, fadeOut);
}
Tween Tween::ShakeRotation(Transform* t, float d, Vector3 strength, int vibrato, float randomness,
                           bool fadeOut) {
    return Shake(t, ShakeChannel::Rotation, d, strength, vibrato, randomness, false, fadeOut);
}
Tween Tween::ShakeRotation(Transform* t, float d, float strength, int vibrato, float randomness,
                           bool fadeOut) {
    return Shake(t, ShakeChannel::Rotation, d, Vector3(strength, strength, strength), vibrato, randomness,
                 false, fadeOut);
}
Tween Tween::ShakeScale(Transform* t, float d, Vector3 strength, int vibrato, float randomness,
                        bool fadeOut) {
    return Shake(t, ShakeChannel::Scale, d, strength, vibrato, randomness, false, fadeOut);
}
Tween Tween::ShakeScale(Transform* t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(t, ShakeChannel::Scale, d, Vector3(strength, strength, strength), vibrato, randomness, false,
                 fadeOut);
}

Tween Tween::ToPath(Transform* t, std::vector<Vector3> waypoints, float d) {
    if (!WorldOf(t, "ToPath")) return {};
    return Path(
        t->world(), t, [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); },
        std::move(waypoints), d);
}
Tween Tween::ToLocalPath(Transform* t, std::vector<Vector3> waypoints, float d) {
    if (!WorldOf(t, "ToLocalPath")) return {};
    return Path(
        t->world(), t, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
        std::move(waypoints), d);
}
Tween Tween::ToPath(const Component* o, std::function<Vector3()> g, std::function<void(Vector3)> s,
                    std::vector<Vector3> waypoints, float d) {
    return Path(WorldOf(o, "ToPath"), o, std::move(g), std::move(s), std::move(waypoints), d);
}

// The target's own world is searched, which need not be the current one. Null, or a target outside
// any world, gives 0 with no log, unlike the creating calls.
int Tween::Kill(const Component* target, bool complete) {
    World* world = target ? target->world() : nullptr;
    return world ? TweenSystem::Of(*world).Kill(dynamic_cast<const void*>(target), complete) : 0;
}
int Tween::Kill(const GameObject* target, bool complete) {
    World* world = target ? target->world() : nullptr;
    return world ? TweenSystem::Of(*world).Kill(dynamic_cast<const void*>(target), complete) : 0;
}
// A bare pointer carries no type, so its world cannot be asked for and no cast can adjust it. To
// match a target stored by Launch it must be the address of the whole object.
int Tween::Kill(const void* target, bool complete) {
    World* world = World::Current();
    return world && target ? TweenSystem::Of(*world).Kill(target, complete) : 0;
}
int Tween::Complete(const Component* target) {
    World* world = target ? target->world() : nullptr;
    return world ? TweenSystem::Of(*world).Complete(dynamic_cast<const void*>(target)) : 0;
}
// Null is turned away here, so it cannot be used to reach tweens without a target.
int Tween::Complete(const void* target) {
    World* world = World::Current();
    return world && target ? TweenSystem::Of(*world).Complete(target) : 0;
}
// With no world the test stops before the cast, so a null target reads as not tweening.
bool Tween::IsTweening(const Component* target) {
    World* world = target ? target->world() : nullptr;
    return world && TweenSystem::Of(*world).IsTweening(dynamic_cast<const void*>(target));
}
bool Tween::IsTweening(const void* target) {
    World* world = World::Current();
    return world && target && TweenSystem::Of(*world).IsTweening(target);
}
int Tween::KillAll(World& world, bool complete) {
    return TweenSystem::Of(world).KillAll(complete);
}
