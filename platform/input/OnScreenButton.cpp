/*
 * Queues 1 on press and 0 on release for one control path; the pressed flag drops repeats, so a
 * release follows a press.
 */
#include "platform/input/OnScreenButton.h"

#include "platform/input/InputSystem.h"
#include "platform/runtime/World.h"

void OnScreenButton::OnPointerDown() {
    if (pressed) return;
    pressed = true;
    InputSystem::Of(*world()).QueueValue(controlPath, 1.0f);
}

void OnScreenButton::OnPointerUp() {
    if (!pressed) return;
    pressed = false;
    InputSystem::Of(*world()).QueueValue(controlPath, 0.0f);
}

void OnScreenButton::OnDisable() {
    OnPointerUp();
}
