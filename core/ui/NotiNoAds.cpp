/*
 * Plays one message as a chain of two tweens: the end of the rise starts the delayed fade, and the
 * end of the fade destroys the object. Show uses group without a check, so Awake, which finds or
 * adds it, has to run first.
 */
#include "core/ui/NotiNoAds.h"

#include "platform/runtime/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITween.h"

void NotiNoAds::Awake() {
    if (!text) text = GetComponentInChildren<Text>(true);
    if (!group) group = GetComponent<CanvasGroup>();
    if (!group) group = gameObject()->AddComponent<CanvasGroup>();
}

void NotiNoAds::Show(const std::string& message) {
    if (text) text->text = message;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    group->alpha = 1.0f;
    GameObject* self = gameObject();
    CanvasGroup* fade = group;
    // The rise is relative to the current place: a pop-up at y 200 ends at 350.
    UITween::ToAnchoredPositionY(rt, rt->anchoredPosition().y + kRise, kRiseSeconds)
        .SetUpdate(true)
        .OnComplete([fade, self] {
            // The fade's target is the group, so it cannot outlive the pop-up.
            UITween::ToFade(fade, 0.0f, kFadeSeconds).SetDelay(kFadeDelay).SetUpdate(true).OnComplete([self] {
                self->world()->Destroy(self);
            });
        });
}
