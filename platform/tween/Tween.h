#pragma once
// The tween library: animates values over time, stepped by the world's TweenSystem after Update.
//
//   Tween::ToScale(transform, Vector3::one() * 1.2f, 0.2f)
//       .SetEase(Ease::OutBack).SetDelay(0.2f).SetLoops(-1, LoopType::Yoyo).SetUpdate(true)
//       .OnComplete([this] { ... });
//   Tween::Kill(transform);                  // every tween on that transform
//   Tween fill = Tween::To([&] { return f; }, [&](float v) { f = v; }, 0.0f, 10.0f).SetEase(Ease::Linear);
//   fill.Kill();                             // by handle
//
// Rules:
//   - The start value is read when the delay ends; the default ease is OutQuad.
//   - A tween on an engine object (Transform shortcuts, or SetTarget(object)) stops silently, with no
//     callback, once that object is destroyed. Callbacks that capture other objects must check them.
//   - Handles are weak values: keep one to stop a tween later; dropping it does not stop the tween.
//   - Scaled time by default; SetUpdate(true) runs on unscaled time (through pauses and slow motion).
//
// Shortcuts for other modules' properties are free functions in their module over To(owner, ...), which
// takes the world and the kill-by-target identity from the owning component, e.g. in platform/ui:
//
//   Tween ToAnchorPos(RectTransform* rt, Vector2 end, float duration) {
//       return Tween::To(rt, [rt] { return rt->anchoredPosition(); },
//                        [rt](Vector2 v) { rt->SetAnchoredPosition(v); }, end, duration);
//   }
//
// so that Tween::Kill(rt) stops it and it ends with the element. Paths over other properties use
// ToPath(owner, getter, setter, waypoints, duration).
#include <functional>
#include <vector>

#include "platform/runtime/Math.h"
#include "platform/tween/RotateMode.h"
#include "platform/tween/TweenHandle.h"

class Component;
class GameObject;
class Transform;
class World;
class Sequence;

class Tween : public TweenHandle<Tween> {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenCore> core) : TweenHandle<Tween>(std::move(core)) {}
    // Any handle, a sequence included, can be kept as a plain Tween.
    template <class S>
    Tween(const TweenHandle<S>& other) : TweenHandle<Tween>(other.Core()) {}

    using TweenHandle<Tween>::Kill;
    using TweenHandle<Tween>::Complete;

    // Generic tweens of a getter/setter pair, in the current world, with no target.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                    float duration);
    static Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                    Quaternion end, float duration);

    // The same in the owner's world with the owner as target (see above). The getter and setter may use
    // the owner freely: they never run after it is destroyed.
    static Tween To(const Component* owner, std::function<float()> getter, std::function<void(float)> setter,
                    float end, float duration);
    static Tween To(const Component* owner, std::function<Vector2()> getter,
                    std::function<void(Vector2)> setter, Vector2 end, float duration);
    static Tween To(const Component* owner, std::function<Vector3()> getter,
                    std::function<void(Vector3)> setter, Vector3 end, float duration);
    static Tween To(const Component* owner, std::function<Color()> getter, std::function<void(Color)> setter,
                    Color end, float duration);
    static Tween To(const Component* owner, std::function<Quaternion()> getter,
                    std::function<void(Quaternion)> setter, Quaternion end, float duration);

    // A value running from `from` to `to`, handed to onValue at every step (the current world).
    static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
    static Tween Value(Vector2 from, Vector2 to, float duration, std::function<void(Vector2)> onValue);
    static Tween Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> onValue);
    static Tween Value(Color from, Color to, float duration, std::function<void(Color)> onValue);

    // Calls fn after `delay` seconds (scaled unless SetUpdate(true)); Kill cancels it.
    static Tween DelayedCall(float delay, std::function<void()> fn);

    // Transform shortcuts: the transform is the target and its world steps them.
    static Tween ToPosition(Transform* transform, Vector3 end, float duration);
    static Tween ToLocalPosition(Transform* transform, Vector3 end, float duration);
    static Tween ToScale(Transform* transform, Vector3 end, float duration);
    static Tween ToScale(Transform* transform, float end, float duration);
    static Tween ToRotation(Transform* transform, Quaternion end, float duration);
    static Tween ToLocalRotation(Transform* transform, Quaternion end, float duration);
    // Euler degrees.
    static Tween ToRotation(Transform* transform, Vector3 endEuler, float duration,
                            RotateMode mode = RotateMode::Fast);
    static Tween ToLocalRotation(Transform* transform, Vector3 endEuler, float duration,
                                 RotateMode mode = RotateMode::Fast);

    // Shakes of the local position, local rotation (strength in degrees) and local scale; see
    // ShakeTween.h. Default ease Linear; the transform ends where it started.
    static Tween ShakePosition(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    static Tween ShakePosition(Transform* transform, float duration, float strength = 1.0f, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    static Tween ShakeRotation(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(Transform* transform, float duration, float strength = 90.0f, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform* transform, float duration, float strength = 1.0f, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);

    // Catmull-Rom paths from the current position through the waypoints (world or local space).
    static Tween ToPath(Transform* transform, std::vector<Vector3> waypoints, float duration);
    static Tween ToLocalPath(Transform* transform, std::vector<Vector3> waypoints, float duration);
    static Tween ToPath(const Component* owner, std::function<Vector3()> getter,
                        std::function<void(Vector3)> setter, std::vector<Vector3> waypoints, float duration);

    // By target: every tween whose target it is (sequence children excepted). Returns how many.
    static int Kill(const Component* target, bool complete = false);
    static int Kill(const GameObject* target, bool complete = false);
    // A plain identity, looked up in the current world.
    static int Kill(const void* target, bool complete = false);
    static int Complete(const Component* target);
    static int Complete(const void* target);
    static bool IsTweening(const Component* target);
    static bool IsTweening(const void* target);
    // Every tween of the world.
    static int KillAll(World& world, bool complete = false);

    // Registers a tween built elsewhere (another module's own TweenCore subclass) with a world.
    static Tween Launch(World* world, std::shared_ptr<TweenCore> core, float duration, const Object* target);
};
