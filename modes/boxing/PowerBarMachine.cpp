#include "modes/boxing/PowerBarMachine.h"

#include "platform/runtime/Transform.h"

ColorMachine PowerBarMachine::ZoneOf(float angle) {
    const float a = angle > 90.0f ? angle - 360.0f : angle;
    if (a > 36.5f || a <= -36.5f) return ColorMachine::Red;
    if (a > 18.0f || a <= -18.0f) return ColorMachine::Orange;
    if (a > 5.0f || a <= -4.0f) return ColorMachine::Yellow;
    return ColorMachine::Green;
}

void PowerBarMachine::OnEnable() {
    if (!pointer) return;
    Transform* p = pointer;
    p->SetLocalEulerAngles({0, 0, kSwing});
    // The angle is tweened as a number, so the pointer always sweeps through the middle.
    auto angle = std::make_shared<float>(kSwing);
    swing = Tween::To(
                this, [angle] { return *angle; },
                [angle, p](float v) {
                    *angle = v;
                    p->SetLocalEulerAngles({0, 0, v});
                },
                -kSwing, timePointer)
                .SetLoops(-1, LoopType::Yoyo);
    if (curve)
        swing.SetEase(curve);
    else
        swing.SetEase(Ease::Linear);
    color = ZoneOf(kSwing);
}

void PowerBarMachine::OnDisable() {
    swing.Kill();
}

void PowerBarMachine::Update() {
    if (pointer) color = ZoneOf(pointer->localEulerAngles().z);
}
