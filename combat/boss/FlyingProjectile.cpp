/*
 * Moves the object along a straight tween and destroys it on arrival; a new flight or switching
 * off kills the running tween.
 */
#include "combat/boss/FlyingProjectile.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/tween/Ease.h"

void FlyingProjectile::StartFly(Vector3 direction, float range) {
    flight.Kill();
    // The negated comparisons also reject NaN, which would otherwise reach the duration.
    if (!(flyingSpeed > 0.0f) || !(range >= 0.0f)) {
        Log::Error("[boss] '{}': cannot fly {} units at {} units/s; removed", name(), range, flyingSpeed);
        world()->Destroy(gameObject());
        return;
    }
    Transform* t = transform();
    const Vector3 end = t->position() + direction * range;
    Ref<GameObject> self(gameObject());
    // Duration is range over speed: 30 units at 15 units/s take 2 s.
    flight = Tween::ToPosition(t, end, range / flyingSpeed).SetEase(Ease::Linear).OnComplete([self] {
        if (GameObject* go = self.get()) go->world()->Destroy(go);
    });
}

void FlyingProjectile::OnDisable() {
    flight.Kill();
}
