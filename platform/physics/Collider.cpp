#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/World.h"

Collider::Collider() = default;
Collider::~Collider() {
    // A collider freed without OnDestroy (never awoken, or a world torn down early) must not stay listed.
    if (system && registered) system->RemoveCollider(this);
}

const std::string& Collider::tag() const {
    return gameObject()->tag();
}
int Collider::layer() const {
    return gameObject()->layer();
}
Rigidbody* Collider::attachedRigidbody() const {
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
