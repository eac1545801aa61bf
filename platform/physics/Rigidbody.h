#pragma once
// A simulated body. Its colliders are the non-trigger colliders on its object and on children that have
// no Rigidbody of their own; together they form one compound shape. A dynamic body writes its pose to
// its Transform after every physics step; a kinematic body follows its Transform. Setting the Transform
// of a dynamic body teleports it (velocity kept).
//
// Field changes (mass, isKinematic, useGravity, drag...) are applied at the next physics step, or at once
// by the calls below that need them (AddForce, velocity setters). Which colliders belong to which body is
// settled when either is enabled; re-parenting a collider later does not move it between bodies. Child
// colliders of a body collide (against the layer matrix) with the body's layer; queries use their own.
// A body with no collider left (all disabled) keeps simulating as a point.
#include <memory>
#include <vector>

#include "platform/physics/ForceMode.h"
#include "platform/physics/PhysicsProxy.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Quaternion.h"
#include "platform/runtime/Vector3.h"

class btRigidBody;
class btCompoundShape;
class Collider;
class Joint;
class PhysicsSystem;

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    // Below this speed (and angular speed) for a while, the body falls asleep and reads zero velocity.
    float sleepThreshold = 0.8f;         // units per second
    float sleepAngularThreshold = 1.0f;  // radians per second

    // Exactly zero while asleep or kinematic.
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(Vector3 w);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // Impulse and VelocityChange act at the point too, adding spin.
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // Pose of the body in the simulation.
    Vector3 position() const;
    Quaternion rotation() const;
    // For kinematic bodies: where the body goes on the next step (its Transform follows at once).
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    const std::vector<Collider*>& colliders() const { return attached; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    friend class Joint;
    // Brings the Bullet body up to date with the fields; returns false when it is not in a world.
    bool Apply();

    PhysicsSystem* system = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    PhysicsProxy proxy;
    std::vector<Collider*> attached;
    std::vector<Joint*> joints;
    bool registered = false;
    bool inWorld = false;
    bool shapeDirty = true;
    const Transform* cachedTransform = nullptr;
    uint64_t syncedVersion = 0;
    int sweepIndex = -1;
    bool badPoseLogged = false;
    // Settings as last given to Bullet.
    float appliedMass = -1.0f;
    float appliedDrag = -1.0f;
    float appliedAngularDrag = -1.0f;
    bool appliedKinematic = false;
    bool appliedGravity = true;
    bool appliedFreeze = false;
    float appliedSleep = -1.0f;
    float appliedSleepAngular = -1.0f;
    int appliedLayer = -1;
};
