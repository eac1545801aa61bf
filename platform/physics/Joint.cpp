/*
 * Registers a joint with its world's PhysicsSystem while enabled and withdraws it on disable,
 * destroy or deletion; the constraint is not built here.
 */
#include "platform/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsSystem.h"
#include "platform/runtime/World.h"

Joint::Joint() = default;
Joint::~Joint() {
    if (system && registered) system->RemoveJoint(this);
}

void Joint::OnEnable() {
    PhysicsSystem::Of(*world()).AddJoint(this);
}
void Joint::OnDisable() {
    if (system) system->RemoveJoint(this);
}
void Joint::OnDestroy() {
    if (system) system->RemoveJoint(this);
}
