/*
 * Chains three tweens, each started when the one before completes: slide to posTo, an empty
 * progress tween as the rest, slide to posLeave.
 */
#include "combat/skins/ArmUnlockEff.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ui/MotionTweens.h"

RectTransform* ArmUnlockEff::Rect() const {
    if (RectTransform* own = rect.get()) return own;
    return GetComponent<RectTransform>();
}

void ArmUnlockEff::Show() {
    RectTransform* rt = Rect();
    if (!rt) return;
    // Over every panel opened since the interface was built.
    if (GameObject* p = parent.get()) p->transform()->SetAsLastSibling();
    StopAllCoroutines();
    // The tweens of an earlier call must stop before the rect returns to posFrom, or two chains
    // would move it at once.
    Tween::Kill(this);
    rt->SetAnchoredPosition(posFrom);
    MotionTweens::MoveAnchored(this, rt, posTo, timeMove)
        .SetDelay(delayMove)
        .SetEase(ease)
        .SetUpdate(true)
        .OnComplete([this, rt] {
            // If the banner was hidden during its slide in, the chain ends here without the rest
            // or the slide out.
            if (!gameObject()->activeInHierarchy()) return;
            MotionTweens::Progress(this, kRestSeconds, [](float) {}).SetUpdate(true).OnComplete([this, rt] {
                rt->SetAnchoredPosition(posTo);
                MotionTweens::MoveAnchored(this, rt, posLeave, timeMove)
                    .SetEase(easeClose)
                    .SetUpdate(true)
                    .OnComplete([this] {
                        if (GameObject* p = parent.get()) p->SetActive(false);
                    });
            });
        });
}
