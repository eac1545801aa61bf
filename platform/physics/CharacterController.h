#pragma once
// An upright capsule moved only by Move: it sweeps through the world, slides along what it hits, climbs
// steps up to `stepOffset` and walkable slopes up to `slopeLimit`, and stops at walls and steeper slopes.
// It is a collider (queries and triggers see it) but no simulated body: gravity is the caller's.
//
// It keeps no position of its own: every Move starts from the Transform, so setting the position while
// disabled and enabling again leaves it where it was put. Colliders in its own hierarchy never block it.
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionFlags.h"

class CharacterController : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;  // caps included
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;  // degrees
    // Gap kept between the capsule and what it touches.
    float skinWidth = 0.08f;

    // Moves by `motion` (world units, not per second) and reports where it touched. Does nothing while
    // disabled.
    CollisionFlags Move(Vector3 motion);
    // Touched ground in the last Move.
    bool isGrounded() const { return grounded; }
    CollisionFlags collisionFlags() const { return lastFlags; }
    // Displacement of the last Move divided by that frame's delta time.
    Vector3 velocity() const { return lastVelocity; }

    void GetWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    ShapeParams Params() const override { return {radius, height, 0, 0}; }
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 worldScale) const override;
    bool Standalone() const override { return true; }
    bool IsCharacterController() const override { return true; }
    // Always upright, whatever the object's rotation.
    Quaternion WorldRotation() const override { return Quaternion::identity(); }

protected:
    void OnEnable() override;

private:
    struct SweepHit {
        float distance = 0.0f;
        Vector3 normal{};
        Vector3 point{};
    };
    void WorldDimensions(float& worldRadius, float& halfSegment) const;
    bool Sweep(Vector3 from, Vector3 direction, float distance, SweepHit& hit) const;
    Vector3 SlideSide(Vector3 p, Vector3 motion, bool stepping, CollisionFlags& flags) const;
    Vector3 Recover(Vector3 p);
    // Surface normal under a contact, looking past the capsule's rounded edge contacts.
    Vector3 GroundNormal(Vector3 capsuleCenter, const SweepHit& hit) const;
    bool Walkable(Vector3 normal) const;
    void PlaceObject(Vector3 worldCenter);
    bool Blocks(const Collider* other) const;

    bool grounded = false;
    CollisionFlags lastFlags = CollisionFlags::None;
    Vector3 lastVelocity{};
};
