/*
 * Turns drags into a deflection queued on the control path, measured from where the press landed;
 * release or disabling queues zero.
 */
#include "platform/input/OnScreenStick.h"

#include "platform/input/InputSystem.h"
#include "platform/runtime/World.h"

void OnScreenStick::Write(Vector2 v) {
    written = v;
    InputSystem::Of(*world()).QueueValue(controlPath, v);
}

void OnScreenStick::OnPointerDown(Vector2 position) {
    pressed = true;
    centre = position;
    Write({});
}

void OnScreenStick::OnDrag(Vector2 position) {
    if (!pressed) return;
    // A zero or negative range would divide by zero or reverse the stick.
    const float range = movementRange > 0.0f ? movementRange : 1.0f;
    Write(Vector2::ClampMagnitude((position - centre) / range, 1.0f));
}

void OnScreenStick::OnPointerUp() {
    if (!pressed) return;
    pressed = false;
    Write({});
}

void OnScreenStick::OnDisable() {
    OnPointerUp();
}
