/*
 * Turns pointer events into listener calls, and wraps a click in the UI system's tap events when
 * there is one.
 */
#include "platform/ui/Button.h"

#include "platform/runtime/World.h"
#include "platform/ui/UISystem.h"

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    UISystem* ui = world() ? UISystem::Of(*world()) : nullptr;
    if (ui) ui->buttonTapStarted.Invoke(*this);
    // Press checks IsInteractable again, since a tap-started listener may have changed it.
    Press();
    if (ui) ui->buttonTapEnded.Invoke(*this);
}

void Button::OnPointerDown(PointerEventData& data) {
    if (!IsInteractable()) return;
    Selectable::OnPointerDown(data);
    onPointerDown.Invoke();
}

void Button::OnPointerUp(PointerEventData& data) {
    // Read first, as the base handler may clear it.
    bool was = isPressed();
    Selectable::OnPointerUp(data);
    if (was) onPointerUp.Invoke();
}

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}
