#pragma once
// What the broadphase filter and the queries know of a Bullet collision object: every object the
// physics module adds to Bullet points to one of these through its user pointer. Internal to the module.
class Collider;
class Rigidbody;
class Transform;

struct PhysicsProxy {
    Collider* collider = nullptr;  // a collider with its own Bullet object (null for a body)
    Rigidbody* body = nullptr;     // the body itself, or the body a standalone collider rides on
    bool isBody = false;           // a Rigidbody's compound object; its children name their colliders
    int layer = 0;
    bool trigger = false;
    bool moving = false;                   // has a Rigidbody or is a CharacterController
    bool dynamic = false;                  // a non-kinematic Rigidbody
    bool controller = false;               // a CharacterController
    const Transform* transform = nullptr;  // of the collider's or the body's object
};
