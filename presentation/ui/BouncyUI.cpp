/*
 * Restarts a scale animation on each enable and kills it on disable, with the component itself as
 * the tween owner.
 */
#include "presentation/ui/BouncyUI.h"

#include "platform/tween/Sequence.h"
#include "presentation/ui/MotionTweens.h"

void BouncyUI::OnEnable() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Tween::Kill(this);
    rt->SetLocalScale(Vector3::one());
    if (repeat) {
        // Linear, 0.5 s each way between 1.0 and 1.1; -1 loops without end, so it runs until
        // Tween::Kill(this).
        MotionTweens::ScaleTo(this, rt, Vector3::one() * 1.1f, 0.5f)
            .SetDelay(delay)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Yoyo)
            .SetUpdate(true);
        return;
    }
    Sequence s = Sequence::Create(this);
    s.AppendInterval(delay);
    s.Append(MotionTweens::ScaleTo(this, rt, Vector3::one() * 1.1f, 0.5f).SetEase(Ease::OutBounce));
    s.Append(MotionTweens::ScaleTo(this, rt, Vector3::one(), 0.5f));
}

void BouncyUI::OnDisable() {
    Tween::Kill(this);
}
