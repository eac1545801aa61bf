/*
 * Throws the child pictures outwards and fades the group on each enable; the tweens all belong to
 * this component, so one Kill clears the previous burst before values are reset.
 */
#include "presentation/effects/MoneyBurst.h"

#include "platform/runtime/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

void MoneyBurst::OnEnable() {
    Tween::Kill(this);
    Random& random = world()->random;
    for (size_t k = 0; k < gameObject()->ChildCount(); ++k) {
        auto* rt = gameObject()->ChildAt(k)->GetComponent<RectTransform>();
        if (!rt) continue;
        Vector2 dir = random.InsideUnitCircle();
        // A draw shorter than 0.1 gives no dependable direction, so it goes straight up.
        if (dir.sqrMagnitude() < 0.01f) dir = {0, 1};
        // With distance 260 the throw is 156 to 260 long, then shifted up by 78.
        Vector2 end = dir.normalized() * distance * random.Range(0.6f, 1.0f) + Vector2{0, distance * 0.3f};
        float spin = random.Range(-180.0f, 180.0f);
        rt->SetAnchoredPosition({0, 0});
        rt->SetLocalScale(Vector3::one() * random.Range(0.7f, 1.1f));
        Tween::To(
            this, [rt] { return rt->anchoredPosition(); }, [rt](Vector2 v) { rt->SetAnchoredPosition(v); },
            end, time)
            .SetEase(Ease::OutQuad);
        Tween::To(
            this, [] { return 0.0f; },
            [rt, spin](float t) {
                rt->transform()->SetLocalEulerAngles({0, 0, spin * t});
            },
            1.0f, time)
            .SetEase(Ease::OutQuad);
    }
    if (auto* group = GetComponent<CanvasGroup>()) {
        group->alpha = 1.0f;
        // With time 0.8 the fade waits 0.48 s and lasts 0.4 s, ending just after the motion.
        Tween::To(
            this, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0.0f, time * 0.5f)
            .SetDelay(time * 0.6f)
            .SetEase(Ease::Linear);
    }
}
