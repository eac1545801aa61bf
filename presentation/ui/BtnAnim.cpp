/*
 * Drives the object's scale with tweens owned by this component: OnEnable grows it, Press and
 * Release retarget it, OnDisable puts the authored scale back. Each kills the running tweens
 * first, so two never fight over the scale.
 */
#include "presentation/ui/BtnAnim.h"

#include "platform/ui/Button.h"
#include "presentation/ui/MotionTweens.h"

void BtnAnim::Awake() {
    // The authored scale, read before the first show zeroes it.
    startScale = transform()->localScale();
    if (Button* b = GetComponent<Button>()) {
        button = b;
        // The ids are kept so that OnDestroy can remove these lambdas, which capture this.
        downListener = b->onPointerDown.AddListener([this] { Press(); });
        upListener = b->onPointerUp.AddListener([this] { Release(); });
    }
}

void BtnAnim::OnEnable() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Tween::Kill(this);
    rt->SetLocalScale(Vector3::zero());
    if (isSetPos && StartPos) {
        // The start is a world position, the end an anchored one. The slide begins at once; only
        // the growth waits for `delay`.
        rt->transform()->SetPosition(StartPos->position());
        MotionTweens::MoveAnchored(this, rt, EndPos, time_).SetUpdate(setUpdate);
    }
    MotionTweens::ScaleTo(this, rt, targetScaleValue, time_).SetDelay(delay).SetUpdate(setUpdate);
}

void BtnAnim::Press() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Tween::Kill(this);
    MotionTweens::ScaleTo(this, rt, targetScaleValue * 0.8f, 0.1f)
        .SetEase(Ease::OutBack)
        .SetUpdate(setUpdate);
}

void BtnAnim::Release() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Tween::Kill(this);
    MotionTweens::ScaleTo(this, rt, targetScaleValue, 0.1f).SetUpdate(setUpdate);
}

void BtnAnim::OnDisable() {
    Tween::Kill(this);
    transform()->SetLocalScale(startScale);
}

void BtnAnim::OnDestroy() {
    if (Button* b = button.get()) {
        b->onPointerDown.RemoveListener(downListener);
        b->onPointerUp.RemoveListener(upListener);
    }
}
