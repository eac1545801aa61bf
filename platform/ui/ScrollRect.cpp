/*
 * Moves content inside a viewport by changing its anchored position, which is also where the
 * offset is kept. Drags, inertia and normalized positions end in SetScrollOffset, which clamps and
 * raises onValueChanged. OnDrag also measures the velocity that Update spends once the drag has
 * ended. When both axes are enabled, the vertical one is used.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/World.h"
#include "platform/ui/RectTransform.h"

// Content is expected anchored at the viewport's top-left: pivot (0, 1). Vertical offset = its anchored y;
// horizontal offset = minus its anchored x.

RectTransform* ScrollRect::viewRect() const {
    return viewport ? viewport : GetComponent<RectTransform>();
}

float ScrollRect::ContentLength() const {
    if (!content) return 0.0f;
    return vertical ? content->size().y : content->size().x;
}

float ScrollRect::ViewLength() const {
    RectTransform* v = viewRect();
    if (!v) return 0.0f;
    return vertical ? v->size().y : v->size().x;
}

float ScrollRect::MaxScrollOffset() const {
    return std::max(0.0f, ContentLength() - ViewLength());
}

float ScrollRect::scrollOffset() const {
    if (!content) return 0.0f;
    Vector2 a = content->anchoredPosition();
    return vertical ? a.y : -a.x;
}

void ScrollRect::SetScrollOffset(float offset) {
    if (!content) return;
    offset = std::clamp(offset, 0.0f, MaxScrollOffset());
    Vector2 a = content->anchoredPosition();
    Vector2 before = a;
    if (vertical)
        a.y = offset;
    else
        a.x = -offset;
    // Handlers hear only real changes; pushing against an end raises nothing.
    if (a == before) return;
    content->SetAnchoredPosition(a);
    onValueChanged.Invoke({-a.x, a.y});
}

float ScrollRect::normalizedPosition() const {
    float m = MaxScrollOffset();
    return m > 0.0f ? scrollOffset() / m : 0.0f;
}

void ScrollRect::SetNormalizedPosition(float value) {
    SetScrollOffset(std::clamp(value, 0.0f, 1.0f) * MaxScrollOffset());
}

void ScrollRect::MoveBy(Vector2 d) {
    // Content moving up (positive y) scrolls forward vertically; moving left scrolls forward horizontally.
    SetScrollOffset(scrollOffset() + (vertical ? d.y : -d.x));
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
    dragging = true;
    velocity = {};
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* v = viewRect();
    if (!v) return;
    // Converting both points to local units takes out the canvas scale, so the content keeps up
    // with the pointer.
    Vector2 now = v->ScreenToLocal(data.position);
    Vector2 before = v->ScreenToLocal(data.position - data.delta);
    Vector2 d = now - before;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    MoveBy(d);
    float dt = world()->time.unscaledDeltaTime;
    // Mixing half old and half new smooths jitter: from rest, 10 units in 0.02 s is 500 per second
    // and stores 250.
    if (dt > 0.0f) velocity = Vector2::Lerp(velocity, d / dt, 0.5f);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging = false;
}

void ScrollRect::Update() {
    if (dragging || !inertia || velocity.sqrMagnitude() < 1.0f) return;
    float dt = world()->time.unscaledDeltaTime;
    if (dt <= 0.0f) return;
    float before = scrollOffset();
    MoveBy(velocity * dt);
    // The power makes the decay independent of frame rate: at 0.135, two steps of 0.5 s keep about
    // 0.367 each, 0.135 together.
    velocity *= std::pow(decelerationRate, dt);
    if (scrollOffset() == before) velocity = {};  // reached an end
}
