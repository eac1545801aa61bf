/*
 * Each late update puts the knob at the centre's position plus the stick's offset, keeping the
 * centre's depth; without both links it stays put.
 */
#include "content/characters/StickKnob.h"

#include "platform/input/OnScreenStick.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/RectTransform.h"

void StickKnob::LateUpdate() {
    if (!stick || !centre) return;
    const Vector3 c = centre->transform()->position();
    const Vector2 offset = stick->knobOffset();
    transform()->SetPosition(Vector3(c.x + offset.x, c.y + offset.y, c.z));
}
