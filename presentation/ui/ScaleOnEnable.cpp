/*
 * Builds one sequence per enable: a wait, then slide and growth together; disabling kills it by
 * owner.
 */
#include "presentation/ui/ScaleOnEnable.h"

#include "platform/tween/Sequence.h"
#include "presentation/ui/MotionTweens.h"

void ScaleOnEnable::OnEnable() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Tween::Kill(this);
    rt->SetLocalScale(Vector3::zero());
    Sequence s = Sequence::Create(this);
    s.AppendInterval(delay);
    if (isSetPos && StartPos) {
        s.AppendCallback([this, rt] {
            if (Transform* from = StartPos.get()) rt->transform()->SetPosition(from->position());
        });
        s.Append(MotionTweens::MoveAnchored(this, rt, EndPos, moveTime).SetEase(easeMove));
    } else {
        // Join runs beside the last appended step; without this tiny interval the growth would
        // start along with the delay instead of after it.
        s.AppendInterval(0.001f);
    }
    s.Join(MotionTweens::ScaleTo(this, rt, targetScaleValue, scaleTime).SetEase(easeScale));
    s.SetUpdate(setUpdate);
}

void ScaleOnEnable::OnDisable() {
    Tween::Kill(this);
}
