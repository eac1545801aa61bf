/*
 * Animates the bar's horizontal size up to the width measured in Awake, so Awake must run before
 * OnEnable.
 */
#include "presentation/ui/AnimForStat.h"

#include "presentation/ui/MotionTweens.h"

void AnimForStat::Awake() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    // Measured before the collapse; the other order would store 0 as the target.
    width = rt->rect().width;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 0.0f);
}

void AnimForStat::OnEnable() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Tween::Kill(this);
    Tween::To(
        this, [rt] { return rt->rect().width; },
        [rt](float w) { rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, w); }, width, 0.5f)
        .SetEase(Ease::Linear);
}
