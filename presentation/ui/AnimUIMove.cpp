/*
 * Slides and scales a panel, either by itself when enabled or through Open and Close. Each motion
 * first kills this component's tweens, so an interrupted one neither competes for the position nor
 * runs its completion callback.
 */
#include "presentation/ui/AnimUIMove.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ui/MotionTweens.h"

RectTransform* AnimUIMove::Rect() const {
    return GetComponent<RectTransform>();
}

void AnimUIMove::StopTweens() {
    Tween::Kill(this);
}

void AnimUIMove::OnEnable() {
    if (isNotAuto) return;
    RectTransform* rt = Rect();
    if (!rt) return;
    startAnim.Invoke();
    StopTweens();
    rt->SetAnchoredPosition(posFrom);
    rt->SetLocalScale(scaleFrom);
    MotionTweens::MoveAnchored(this, rt, posTo, timeMove)
        .SetDelay(delayMove)
        .SetEase(ease)
        .SetUpdate(true)
        .OnComplete([this] { completeAnim.Invoke(); });
    // The growth restarts from scaleFrom when its delay ends, whatever moved the scale meanwhile.
    MotionTweens::Progress(
        this, timeScale,
        [rt, from = scaleFrom](float t) { rt->SetLocalScale(from + (Vector3::one() - from) * t); })
        .SetDelay(delayScale)
        .SetEase(ease)
        .SetUpdate(true);
}

void AnimUIMove::Open() {
    RectTransform* rt = Rect();
    if (!rt) return;
    StopTweens();
    rt->SetAnchoredPosition(posFrom);
    rt->SetLocalScale(scaleFrom);
    MotionTweens::MoveAnchored(this, rt, posTo, timeMove).SetEase(ease).SetUpdate(true);
    // Uses timeMove rather than timeScale, so growth and slide end together.
    MotionTweens::ScaleTo(this, rt, Vector3::one(), timeMove).SetEase(ease).SetUpdate(true);
}

void AnimUIMove::Close() {
    RectTransform* rt = Rect();
    if (!rt) return;
    StopTweens();
    // Closing starts from the open place even if an opening slide was cut short.
    rt->SetAnchoredPosition(posTo);
    MotionTweens::MoveAnchored(this, rt, posFrom, timeMove)
        .SetEase(easeClose)
        .SetUpdate(true)
        .OnComplete([this, rt] {
            // Hidden before the position is put back, so a panel inside `parent` does not visibly
            // jump.
            if (GameObject* p = parent.get()) p->SetActive(false);
            // A manually driven panel waits at its open place for the next Open.
            if (isNotAuto) rt->SetAnchoredPosition(posTo);
        });
}
