/*
 * Reaches a hit's body and transform through its collider; without one, both are null.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/physics/Collider.h"

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}
