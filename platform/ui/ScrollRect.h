#pragma once
// A viewport that scrolls its content by dragging, with inertia, kept so the content always covers the
// viewport (or sits at its top-left when smaller). Offsets are canvas units along the scrolled axis:
// 0 at the start (top, or left), growing as the content moves up (or left).
#include "platform/runtime/Component.h"
#include "platform/runtime/Vector2.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UIEvent.h"

class RectTransform;

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // this element when left empty
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    Vector2 velocity;                 // canvas units per second
    UIEvent<Vector2> onValueChanged;  // the new offsets (x, y)

    // Offset along the vertical axis when vertical, else the horizontal one.
    float scrollOffset() const;
    void SetScrollOffset(float offset);
    // The largest offset the content allows (0 when it fits).
    float MaxScrollOffset() const;
    // 0 at the start, 1 at the end (0 when the content fits).
    float normalizedPosition() const;
    void SetNormalizedPosition(float value);
    void StopMovement() { velocity = {}; }
    bool isDragging() const { return dragging; }
    RectTransform* viewRect() const;

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void Update() override;

private:
    float ContentLength() const;
    float ViewLength() const;
    void MoveBy(Vector2 localDelta);
    bool dragging = false;
};
