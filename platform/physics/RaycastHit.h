#pragma once
#include "platform/runtime/Vector3.h"

class Collider;
class Rigidbody;
class Transform;

// The result of a ray or sphere cast. `distance` is measured along the cast from its origin.
struct RaycastHit {
    Vector3 point{};
    Vector3 normal{};
    float distance = 0.0f;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};
