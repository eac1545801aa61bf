#pragma once
// Base of the joints that tie a Rigidbody on the same object to `connectedBody` (or to the world when it
// is null). The joint is built at the first physics step where both bodies are simulated, from their
// poses then, and keeps those relative frames, also while the bodies switch between kinematic and
// dynamic. Fields are read when it is built; disable and enable it to build it again.
#include <memory>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Vector3.h"

class btTypedConstraint;
class btRigidBody;
class PhysicsSystem;
class Rigidbody;

class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor{};              // in the object's local space
    Vector3 axis{1, 0, 0};         // in the object's local space
    bool enableCollision = false;  // between the two bodies
    // Rounds the solver spends on the joint each step; 0 (or less): as many as on everything else (10).
    // Fewer rounds cost less and let the joint give a little.
    int solverIterations = 0;

    // The joint is active in the simulation.
    bool IsBuilt() const { return constraint != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // A constraint in the frames of the two Bullet bodies (b null: the world).
    virtual std::unique_ptr<btTypedConstraint> Build(btRigidBody& a, btRigidBody* b) const = 0;

private:
    friend class PhysicsSystem;
    friend class Rigidbody;
    PhysicsSystem* system = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    Rigidbody* bodyA = nullptr;
    Rigidbody* bodyB = nullptr;
    bool registered = false;
    bool inWorld = false;
    bool wantsConnected = false;  // a connected body was given; without it the joint waits
};
