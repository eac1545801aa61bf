/*
 * Holds a sprite and paints it, whole or partly filled, in a rectangle derived from the element.
 * Painting and hit testing both go through DrawRect, so they agree on the area when the aspect is
 * preserved.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/render/SpriteLibrary.h"
#include "platform/runtime/Mathf.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIPainter.h"

void Image::SetSprite(std::string_view name) {
    spriteValue = SpriteLibrary::Get(name);
}

void Image::SetFillAmount(float value) {
    fill = Mathf::Clamp01(value);
}

void Image::SetNativeSize() {
    if (!spriteValue || !rectTransform()) return;
    RectTransform* r = rectTransform();
    // With stretched anchors sizeDelta is relative; native size means the rectangle's size.
    r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, spriteValue->nativeSize.x);
    r->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, spriteValue->nativeSize.y);
}

Rect Image::DrawRect() const {
    Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
    // An aspect needs positive sizes on both sides; otherwise the full rectangle is used and no
    // division by zero occurs.
    if (!preserveAspect || !spriteValue || spriteValue->nativeSize.x <= 0 || spriteValue->nativeSize.y <= 0 ||
        r.width <= 0 || r.height <= 0)
        return r;
    float spriteAspect = spriteValue->nativeSize.x / spriteValue->nativeSize.y;
    float rectAspect = r.width / r.height;
    Vector2 pivot = rectTransform()->pivot();
    // The sprite is relatively wider, so width limits it. A 200x100 sprite in a 100x100 rectangle
    // gets height 50, and pivot.y 0.5 puts 25 of the spare 50 below it.
    if (spriteAspect > rectAspect) {
        float h = r.width / spriteAspect;
        return {r.x, r.y + (r.height - h) * pivot.y, r.width, h};
    }
    float w = r.height * spriteAspect;
    return {r.x + (r.width - w) * pivot.x, r.y, w, r.height};
}

bool Image::HitTestLocal(Vector2 localPoint) const {
    // The fill amount plays no part: an emptied bar is still hit over its whole drawn rectangle.
    return DrawRect().Contains(localPoint);
}

void Image::Paint(UIPainter& painter, Color finalColor) const {
    Rect r = DrawRect();
    if (type == Type::Filled) {
        if (fill <= 0.0f) return;
        painter.FilledSprite(spriteValue.get(), r, finalColor, fillMethod, fillOrigin, fill, fillClockwise);
    } else {
        painter.SpriteShapes(spriteValue.get(), r, finalColor);
    }
}
