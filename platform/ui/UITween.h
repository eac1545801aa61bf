#pragma once
// Tween shortcuts for interface elements, over the generic tween library. Each tween's target is the
// component it animates, so Tween::Kill(rectTransform) (or the image, group...) stops it, and it stops by
// itself when the element is destroyed. Durations in seconds; see Tween.h for eases, delays, loops and
// unscaled time.
#include "platform/runtime/Color.h"
#include "platform/runtime/Vector2.h"
#include "platform/tween/Tween.h"

class RectTransform;
class Image;
class Graphic;
class CanvasGroup;

namespace UITween {

Tween ToAnchoredPosition(RectTransform* rt, Vector2 end, float duration);
Tween ToAnchoredPositionX(RectTransform* rt, float end, float duration);
Tween ToAnchoredPositionY(RectTransform* rt, float end, float duration);
Tween ToSizeDelta(RectTransform* rt, Vector2 end, float duration);
// Width only (the stat bars' growth), keeping the height.
Tween ToWidth(RectTransform* rt, float end, float duration);
Tween ToPivot(RectTransform* rt, Vector2 end, float duration);
Tween ToFillAmount(Image* image, float end, float duration);
// The graphic's colour alpha.
Tween ToFade(Graphic* graphic, float endAlpha, float duration);
Tween ToFade(CanvasGroup* group, float endAlpha, float duration);
Tween ToColor(Graphic* graphic, Color end, float duration);

}  // namespace UITween
