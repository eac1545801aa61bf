/*
 * Bobs the object between its home position and `range` below it while enabled; Awake stores home
 * before OnEnable first uses it.
 */
#include "meta/tutorial/FingerPointer.h"

#include "platform/runtime/Transform.h"

namespace {
constexpr float kHalfBobSeconds = 0.5f;
}

void FingerPointer::Awake() {
    home = transform()->localPosition();
}

void FingerPointer::OnEnable() {
    // A disable in mid-bob must not shift the next start.
    bob.Kill();
    transform()->SetLocalPosition(home);
    bob = Tween::ToLocalPosition(transform(), home - Vector3::up() * range, kHalfBobSeconds)
              .SetEase(Ease::Linear)
              .SetLoops(-1, LoopType::Yoyo);
}

void FingerPointer::OnDisable() {
    bob.Kill();
    transform()->SetLocalPosition(home);
}
