/*
 * Swings the pointer with an endless back-and-forth tween that lives from OnEnable to OnDisable,
 * while PointerAngle reads the angle at any moment.
 */
#include "modes/common/SwingingPointer.h"

#include "platform/runtime/Transform.h"

float SwingingPointer::PointerAngle() const {
    // An angle read as 350 comes back as -10, and 45 stays 45.
    return pointer ? SignedAngle(pointer->localEulerAngles().z) : 0.0f;
}

void SwingingPointer::OnEnable() {
    if (!pointer) return;
    Transform* p = pointer;
    // Each showing starts at +swing, wherever the last one stopped.
    p->SetLocalEulerAngles({0, 0, swing});
    // The angle is tweened as a number, so the pointer always sweeps through the middle.
    auto angle = std::make_shared<float>(swing);
    tween = Tween::To(
                this, [angle] { return *angle; },
                [angle, p](float v) {
                    *angle = v;
                    p->SetLocalEulerAngles({0, 0, v});
                },
                -swing, timePointer)
                .SetLoops(-1, LoopType::Yoyo);
    if (curve)
        tween.SetEase(curve);
    else
        tween.SetEase(Ease::Linear);
}

void SwingingPointer::OnDisable() {
    tween.Kill();
}
