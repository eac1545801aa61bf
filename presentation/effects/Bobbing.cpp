/*
 * Runs one endless yoyo tween between home and a point lift above it.
 */
#include "presentation/effects/Bobbing.h"

#include "platform/runtime/Transform.h"
#include "platform/tween/Ease.h"

void Bobbing::Start() {
    home = transform()->localPosition();
    started = true;
    Begin();
}

void Bobbing::OnEnable() {
    // home is unknown until Start, so the first enable leaves the loop to Start.
    if (started) Begin();
}

void Bobbing::OnDisable() {
    bob.Kill();
    // The tween may stop midway, so the object is put back for the next Begin.
    if (started) transform()->SetLocalPosition(home);
}

void Bobbing::Begin() {
    bob.Kill();
    bob = Tween::ToLocalPosition(transform(), home + Vector3(0.0f, lift, 0.0f), halfPeriod)
              .SetLoops(-1, LoopType::Yoyo)
              .SetEase(Ease::InOutQuad)
              .SetDelay(delay);
}
