#pragma once
// A control that calls its listeners when clicked while interactable. onPointerDown / onPointerUp serve
// hold-to-act buttons.
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;
    UIEvent<> onPointerDown;
    UIEvent<> onPointerUp;

    void OnPointerClick(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    // What a tap does, for scripted presses: the listeners run if the button is interactable.
    void Press();
};
