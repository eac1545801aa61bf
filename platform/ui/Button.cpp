#include "platform/ui/Button.h"

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::OnPointerDown(PointerEventData& data) {
    if (!IsInteractable()) return;
    Selectable::OnPointerDown(data);
    onPointerDown.Invoke();
}

void Button::OnPointerUp(PointerEventData& data) {
    bool was = isPressed();
    Selectable::OnPointerUp(data);
    if (was) onPointerUp.Invoke();
}

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}
