#pragma once
// The touch area over the preview: dragging sideways turns the preview's pivot about the vertical axis.
#include "platform/runtime/Component.h"
#include "platform/ui/EventHandlers.h"

class UiShop;

class RotationCharacter : public Component,
                          public IPointerDownHandler,
                          public IPointerUpHandler,
                          public IBeginDragHandler,
                          public IDragHandler,
                          public IEndDragHandler {
public:
    UiShop* uiShop = nullptr;
    bool isPressed = false;
    float rotationSpeed = 5.0f;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
};
