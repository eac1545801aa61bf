#pragma once
// Pointer events of an element as callbacks, for behaviours that are not buttons (a tap area, a hold
// button, an on-screen stick). Receives drags too, so a pointer that starts here keeps reporting here.
#include "platform/runtime/Component.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UIEvent.h"

class PointerListener : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
public:
    UIEvent<PointerEventData&> onPointerDown;
    UIEvent<PointerEventData&> onPointerUp;
    UIEvent<PointerEventData&> onPointerClick;
    UIEvent<PointerEventData&> onBeginDrag;
    UIEvent<PointerEventData&> onDrag;
    UIEvent<PointerEventData&> onEndDrag;

    void OnPointerDown(PointerEventData& d) override { onPointerDown.Invoke(d); }
    void OnPointerUp(PointerEventData& d) override { onPointerUp.Invoke(d); }
    void OnPointerClick(PointerEventData& d) override { onPointerClick.Invoke(d); }
    void OnBeginDrag(PointerEventData& d) override { onBeginDrag.Invoke(d); }
    void OnDrag(PointerEventData& d) override { onDrag.Invoke(d); }
    void OnEndDrag(PointerEventData& d) override { onEndDrag.Invoke(d); }
};
