#pragma once
// Which per-frame hooks a component type overrides, found at compile time when it is added, so the world
// steps a component only in the passes where it does something (and an animator calls only the
// components that take root motion or clip events).
#include <cstdint>
#include <type_traits>

class Component;

enum class FrameHook : uint8_t {
    FixedUpdate = 1,
    Update = 2,
    LateUpdate = 4,
    AnimatorMove = 8,     // OnAnimatorMove
    AnimationEvent = 16,  // OnAnimationEvent
};
using FrameHookMask = uint8_t;

constexpr FrameHookMask operator|(FrameHook a, FrameHook b) {
    return static_cast<FrameHookMask>(static_cast<FrameHookMask>(a) | static_cast<FrameHookMask>(b));
}
constexpr bool HasHook(FrameHookMask mask, FrameHook hook) {
    return (mask & static_cast<FrameHookMask>(hook)) != 0;
}

namespace frame_hooks {

template <class Pointer>
struct DeclaringClass;
template <class Signature, class Class>
struct DeclaringClass<Signature Class::*> {
    using type = Class;
};

// `&T::Update` names the nearest class that declares Update: Component's own means T left it alone.
template <class Pointer>
constexpr bool DeclaredBelowComponent = !std::is_same_v<typename DeclaringClass<Pointer>::type, Component>;

// A hook that cannot be named from here (redeclared private or protected, or overloaded) counts as
// overridden: stepping a component for nothing is cheap, skipping a real hook is a bug.
template <class T>
constexpr bool OverridesFixedUpdate() {
    if constexpr (requires { &T::FixedUpdate; })
        return DeclaredBelowComponent<decltype(&T::FixedUpdate)>;
    else
        return true;
}
template <class T>
constexpr bool OverridesUpdate() {
    if constexpr (requires { &T::Update; })
        return DeclaredBelowComponent<decltype(&T::Update)>;
    else
        return true;
}
template <class T>
constexpr bool OverridesLateUpdate() {
    if constexpr (requires { &T::LateUpdate; })
        return DeclaredBelowComponent<decltype(&T::LateUpdate)>;
    else
        return true;
}

template <class T>
constexpr bool OverridesOnAnimatorMove() {
    if constexpr (requires { &T::OnAnimatorMove; })
        return DeclaredBelowComponent<decltype(&T::OnAnimatorMove)>;
    else
        return true;
}
template <class T>
constexpr bool OverridesOnAnimationEvent() {
    if constexpr (requires { &T::OnAnimationEvent; })
        return DeclaredBelowComponent<decltype(&T::OnAnimationEvent)>;
    else
        return true;
}

}  // namespace frame_hooks

template <class T>
constexpr FrameHookMask FrameHooksOf() {
    FrameHookMask mask = 0;
    if (frame_hooks::OverridesFixedUpdate<T>()) mask |= static_cast<FrameHookMask>(FrameHook::FixedUpdate);
    if (frame_hooks::OverridesUpdate<T>()) mask |= static_cast<FrameHookMask>(FrameHook::Update);
    if (frame_hooks::OverridesLateUpdate<T>()) mask |= static_cast<FrameHookMask>(FrameHook::LateUpdate);
    if (frame_hooks::OverridesOnAnimatorMove<T>())
        mask |= static_cast<FrameHookMask>(FrameHook::AnimatorMove);
    if (frame_hooks::OverridesOnAnimationEvent<T>())
        mask |= static_cast<FrameHookMask>(FrameHook::AnimationEvent);
    return mask;
}
