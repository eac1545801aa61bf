/*
 * Ties a collider's life to the physics world: enabling registers it with the world's
 * PhysicsSystem, while disabling, destroying or freeing it takes it out. It also keeps the list of
 * ignored partners, which is symmetric, so either side can be asked.
 */
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/World.h"

Collider::Collider() = default;
Collider::~Collider() {
    // A collider freed without OnDestroy (never awoken, or a world torn down early) must not stay listed.
    if (system && registered) system->RemoveCollider(this);
    // Partners hold raw pointers to this collider, so it leaves their lists before it goes.
    for (Collider* other : ignored)
        std::erase(other->ignored, this);
}

void Collider::IgnoreCollision(Collider* other, bool ignore) {
    // Returning when nothing changes keeps each partner listed once, which lets a single call undo
    // the ignoring.
    if (!other || other == this || IgnoresCollisionWith(other) == ignore) return;
    if (ignore) {
        ignored.push_back(other);
        other->ignored.push_back(this);
        // A contact they already have ends now.
        if (system && system == other->system) system->DropPair(this, other);
    } else {
        std::erase(ignored, other);
        std::erase(other->ignored, this);
    }
}

bool Collider::IgnoresCollisionWith(const Collider* other) const {
    return std::find(ignored.begin(), ignored.end(), other) != ignored.end();
}

const std::string& Collider::tag() const {
    return gameObject()->tag();
}
int Collider::layer() const {
    return gameObject()->layer();
}
Rigidbody* Collider::attachedRigidbody() const {
    // `body` is set for a child of a compound; a standalone collider has its body in the proxy.
    if (body) return body;
    return proxy.body;
}

Vector3 Collider::WorldCenter() const {
    return transform()->TransformPoint(center);
}

Quaternion Collider::WorldRotation() const {
    return transform()->rotation();
}

void Collider::OnEnable() {
    PhysicsSystem::Of(*world()).AddCollider(this);
}
void Collider::OnDisable() {
    if (system) system->RemoveCollider(this);
}
void Collider::OnDestroy() {
    if (system) system->RemoveCollider(this);
}
