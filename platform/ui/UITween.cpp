/*
 * Builds each tween from a getter and a setter over one property, handed to Tween::To with the
 * element as target. The lambdas hold the raw pointer, so they may run only while the element
 * lives; naming it as the target is what ties the two together. The single-axis, width and fade
 * forms write one part of a value and keep the rest.
 */
#include "platform/ui/UITween.h"

#include "platform/runtime/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace UITween {

Tween ToAnchoredPosition(RectTransform* rt, Vector2 end, float duration) {
    return Tween::To(
        rt, [rt] { return rt->anchoredPosition(); }, [rt](Vector2 v) { rt->SetAnchoredPosition(v); }, end,
        duration);
}

Tween ToAnchoredPositionX(RectTransform* rt, float end, float duration) {
    return Tween::To(
        rt, [rt] { return rt->anchoredPosition().x; },
        [rt](float x) {
            // The other axis is read at each write, not captured at the start, so an X and a Y
            // tween can run together: writing x = 5 while y has reached 4 gives {5, 4}.
            rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
        },
        end, duration);
}

Tween ToAnchoredPositionY(RectTransform* rt, float end, float duration) {
    return Tween::To(
        rt, [rt] { return rt->anchoredPosition().y; },
        [rt](float y) {
            rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
        },
        end, duration);
}

Tween ToSizeDelta(RectTransform* rt, Vector2 end, float duration) {
    return Tween::To(
        rt, [rt] { return rt->sizeDelta(); }, [rt](Vector2 v) { rt->SetSizeDelta(v); }, end, duration);
}

Tween ToWidth(RectTransform* rt, float end, float duration) {
    return Tween::To(
        rt, [rt] { return rt->sizeDelta().x; },
        [rt](float w) {
            rt->SetSizeDelta({w, rt->sizeDelta().y});
        },
        end, duration);
}

Tween ToPivot(RectTransform* rt, Vector2 end, float duration) {
    return Tween::To(
        rt, [rt] { return rt->pivot(); }, [rt](Vector2 v) { rt->SetPivot(v); }, end, duration);
}

Tween ToFillAmount(Image* image, float end, float duration) {
    return Tween::To(
        image, [image] { return image->fillAmount(); }, [image](float v) { image->SetFillAmount(v); }, end,
        duration);
}

Tween ToFade(Graphic* graphic, float endAlpha, float duration) {
    // Leaves red, green and blue alone. ToColor writes alpha too, so the two running on one
    // graphic overwrite each other's alpha.
    return Tween::To(
        graphic, [graphic] { return graphic->color.a; }, [graphic](float a) { graphic->color.a = a; },
        endAlpha, duration);
}

Tween ToFade(CanvasGroup* group, float endAlpha, float duration) {
    return Tween::To(
        group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, endAlpha, duration);
}

Tween ToColor(Graphic* graphic, Color end, float duration) {
    return Tween::To(
        graphic, [graphic] { return graphic->color; }, [graphic](Color c) { graphic->color = c; }, end,
        duration);
}

}  // namespace UITween
