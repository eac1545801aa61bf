/*
 * Turns the swinging pointer's angle into the zone colour kept in `color`.
 */
#include "modes/boxing/PowerBarMachine.h"

#include "platform/runtime/Transform.h"

ColorMachine PowerBarMachine::ZoneOf(float angle) {
    const float a = SignedAngle(angle);
    // Checked from the outside in: 350 reads as -10 and stops at Yellow.
    if (a > 36.5f || a <= -36.5f) return ColorMachine::Red;
    if (a > 18.0f || a <= -18.0f) return ColorMachine::Orange;
    if (a > 5.0f || a <= -4.0f) return ColorMachine::Yellow;
    return ColorMachine::Green;
}

void PowerBarMachine::OnEnable() {
    SwingingPointer::OnEnable();
    if (pointer) color = ZoneOf(kSwing);
}

void PowerBarMachine::Update() {
    if (pointer) color = ZoneOf(pointer->localEulerAngles().z);
}
