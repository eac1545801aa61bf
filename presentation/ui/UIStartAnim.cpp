/*
 * Sets the start pivot on enable, so it already holds during the delay, then tweens to endPivot;
 * disabling kills the tween.
 */
#include "presentation/ui/UIStartAnim.h"

#include "presentation/ui/MotionTweens.h"

void UIStartAnim::OnEnable() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Tween::Kill(this);
    rt->SetPivot(startPivot);
    Tween::To(
        this, [rt] { return rt->pivot(); }, [rt](Vector2 v) { rt->SetPivot(v); }, endPivot, time_)
        .SetDelay(delay)
        .SetEase(ease);
}

void UIStartAnim::OnDisable() {
    Tween::Kill(this);
}
