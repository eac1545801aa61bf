/*
 * Feeds a component's forces, velocities and poses to its Bullet body. Calls that change motion
 * first run Apply, so field edits such as a new mass count at once, then drop out unless the body
 * is in the world and dynamic. Reads skip that refresh and report what Bullet holds now. Moves go
 * the other way: they write only the Transform, which the physics system later carries into the
 * simulation.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/runtime/World.h"

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() {
    if (system && registered) system->RemoveBody(this);
}

void Rigidbody::OnEnable() {
    PhysicsSystem::Of(*world()).AddBody(this);
}
void Rigidbody::OnDisable() {
    if (system) system->RemoveBody(this);
}
void Rigidbody::OnDestroy() {
    if (system) system->RemoveBody(this);
}

// The result is read after the refresh, so it reflects the state RefreshBody leaves behind.
bool Rigidbody::Apply() {
    if (!system || !registered || !rb) return false;
    system->RefreshBody(this);
    return inWorld;
}

Vector3 Rigidbody::velocity() const {
    if (!rb || !inWorld || !proxy.dynamic || rb->getActivationState() == ISLAND_SLEEPING)
        return Vector3::zero();
    return FromBt(rb->getLinearVelocity());
}
void Rigidbody::SetVelocity(Vector3 v) {
    if (!Apply() || !proxy.dynamic) return;
    rb->setLinearVelocity(ToBt(v));
    // Bullet does not wake a sleeping body when its velocity is set, and would not move it without
    // this.
    rb->activate(true);
}
Vector3 Rigidbody::angularVelocity() const {
    if (!rb || !inWorld || !proxy.dynamic || rb->getActivationState() == ISLAND_SLEEPING)
        return Vector3::zero();
    return FromBt(rb->getAngularVelocity());
}
void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (!Apply() || !proxy.dynamic) return;
    rb->setAngularVelocity(ToBt(w));
    rb->activate(true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!Apply() || !proxy.dynamic) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet multiplies forces by the inverse mass, so dividing here cancels it: at mass
            // 2, an acceleration of 3 becomes a force of 3 / 0.5 = 6.
            rb->applyCentralForce(f / rb->getInvMass());
            break;
        case ForceMode::Impulse:
            rb->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Setting the velocity bypasses the linear factor that Bullet applies to forces and
            // impulses itself, so it is applied here.
            rb->setLinearVelocity(rb->getLinearVelocity() + f * rb->getLinearFactor());
            break;
    }
    rb->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!Apply() || !proxy.dynamic) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            rb->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // The inverted world-space inverse inertia is the inertia tensor, which turns the
            // wanted angular acceleration into a torque.
            rb->applyTorque(rb->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            rb->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor());
            break;
    }
    rb->activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (!Apply() || !proxy.dynamic) return;
    // Offset from the centre of mass in world axes, as Bullet expects.
    const btVector3 rel = ToBt(worldPoint) - rb->getWorldTransform().getOrigin();
    btVector3 f = ToBt(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f /= rb->getInvMass();
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        rb->applyForce(f, rel);
    else
        rb->applyImpulse(f, rel);
    rb->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return rb && inWorld && proxy.dynamic && rb->getActivationState() == ISLAND_SLEEPING;
}
void Rigidbody::Sleep() {
    if (!Apply() || !proxy.dynamic) return;
    // Cleared first, so that a later wake-up does not resume the old motion.
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setActivationState(ISLAND_SLEEPING);
}
void Rigidbody::WakeUp() {
    if (!Apply() || !proxy.dynamic) return;
    rb->activate(true);
}

Vector3 Rigidbody::position() const {
    return rb ? FromBt(rb->getWorldTransform().getOrigin()) : transform()->position();
}
Quaternion Rigidbody::rotation() const {
    return rb ? FromBt(rb->getWorldTransform().getRotation()) : transform()->rotation();
}
void Rigidbody::MovePosition(Vector3 p) {
    // Until the next sync, position() can still return the old pose.
    transform()->SetPosition(p);
}
void Rigidbody::MoveRotation(Quaternion q) {
    transform()->SetRotation(q);
}
