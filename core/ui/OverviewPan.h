#pragma once
// Dragging in the overview pans it: the gym follows the finger (or the mouse), and the overview camera's
// target stays inside the gym's walls. Sits on a see-through full-screen area, shown only in the overview.
#include "platform/runtime/Component.h"
#include "platform/runtime/Vector2.h"
#include "platform/ui/EventHandlers.h"

class OverviewPan : public Component, public IPointerDownHandler, public IDragHandler {
public:
    Transform* target = nullptr;  // what the overview camera looks at
    // The target's range on the floor (x, z).
    Vector2 boundsMin{-1600, -1600};
    Vector2 boundsMax{1600, 1600};
    // World units the view shows across the screen's height, so a drag moves the floor with the finger
    // at any window size.
    float viewHeight = 3500.0f;

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
};
