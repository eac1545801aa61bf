#pragma once
// Base of every collider. A collider takes the tag and layer of its object. Colliders below a Rigidbody
// (on its object or its children) move with that body; the others follow their Transform.
//
// Moves of the Transform reach the physics world at once (queries see them); changes of the shape fields,
// `isTrigger` and the object's layer are applied at the next physics step.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/PhysicsProxy.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Quaternion.h"
#include "platform/runtime/Vector3.h"

class btCollisionObject;
class btCollisionShape;
class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // Offset of the shape in the object's local space.
    Vector3 center{};
    bool isTrigger = false;

    const std::string& tag() const;
    int layer() const;
    // The body this collider moves with, if any.
    Rigidbody* attachedRigidbody() const;

    // Contacts and controller moves between this collider and `other` on or off, whatever the layers
    // say. Kept while both exist, through being disabled and enabled again.
    void IgnoreCollision(Collider* other, bool ignore = true);
    bool IgnoresCollisionWith(const Collider* other) const;

    // When the collider last joined the physics world (renewed on every enable): queries report colliders
    // in this order.
    uint64_t registrationOrder() const { return serial; }

    // The collider's surface in world space, appended to the arrays (indices point into `vertices`).
    // Cross(b - a, c - a) of each triangle points out of the solid. Curved shapes are approximated.
    virtual void GetWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const = 0;

    // Internal to the physics module.
    using ShapeParams = std::array<float, 4>;
    virtual ShapeParams Params() const = 0;
    // A shape of the current size in world scale, centred on the collider's centre; null when the
    // collider has nothing to collide with (an empty mesh).
    virtual std::unique_ptr<btCollisionShape> BuildShape(Vector3 worldScale) const = 0;
    // Colliders that never join a body's compound shape (controllers, meshes).
    virtual bool Standalone() const { return false; }
    virtual bool IsCharacterController() const { return false; }
    // World pose of the shape.
    Vector3 WorldCenter() const;
    virtual Quaternion WorldRotation() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    friend class PhysicsQueries;
    friend class CharacterController;
    PhysicsSystem* system = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // when not part of a body's compound
    PhysicsProxy proxy;
    Rigidbody* body = nullptr;  // the compound it is a child of
    bool registered = false;
    const Transform* cachedTransform = nullptr;  // read on every query's pose scan
    uint64_t syncedVersion = 0;
    bool badPoseLogged = false;
    Vector3 syncedScale{1, 1, 1};
    uint64_t scaleVersion = 0;  // Transform version syncedScale was read at
    int sweepIndex = -1;
    ShapeParams syncedParams{};
    Vector3 syncedCenter{};
    bool syncedTrigger = false;
    int syncedLayer = 0;
    uint64_t serial = 0;             // registration order; orders query results and trigger events
    std::vector<Collider*> ignored;  // both sides list each other
};
