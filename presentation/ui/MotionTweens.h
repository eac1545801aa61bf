#pragma once
// Tweens of an interface element owned by the motion component driving it: Tween::Kill(owner) stops just
// that component's motion, and the tweens end with it.
#include <functional>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

namespace MotionTweens {

inline Tween MoveAnchored(const Component* owner, RectTransform* rt, Vector2 end, float duration) {
    return Tween::To(
        owner, [rt] { return rt->anchoredPosition(); }, [rt](Vector2 v) { rt->SetAnchoredPosition(v); }, end,
        duration);
}

inline Tween ScaleTo(const Component* owner, RectTransform* rt, Vector3 end, float duration) {
    return Tween::To(
        owner, [rt] { return rt->localScale(); }, [rt](Vector3 v) { rt->SetLocalScale(v); }, end, duration);
}

// 0 to 1 handed to onProgress; for motions whose start is fixed now rather than read when a delay ends.
inline Tween Progress(const Component* owner, float duration, std::function<void(float)> onProgress) {
    return Tween::To(
        owner, [] { return 0.0f; }, std::move(onProgress), 1.0f, duration);
}

}  // namespace MotionTweens
