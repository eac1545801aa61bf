#pragma once
// The simulation of one world: owns the Bullet world, registers colliders, bodies and joints, steps them
// on fixed steps, syncs poses with Transforms and delivers trigger enter/stay/exit. The queries of
// Physics.h come here and run in PhysicsQueries. Added to a world on first use (PhysicsSystem::Of).
//
// Each fixed step: poses of Transforms in (kinematic bodies and colliders follow, moved dynamic bodies
// teleport), one simulation step of fixedDeltaTime, poses of awake dynamic bodies out, then trigger
// events. Bullet's callbacks only collect; events are dispatched after the step, so a handler may move,
// add, disable or destroy anything.
//
// Trigger pairs: a trigger on one side and a Rigidbody or CharacterController on the other, once per pair
// of colliders, in registration order. Enter, stay and exit reach every enabled component of both objects
// (and of the body's object when the collider is a body's child). A collider that is disabled or destroyed
// ends its pairs without an exit.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Quaternion.h"
#include "platform/runtime/Vector3.h"
#include "platform/runtime/WorldSystem.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class Collider;
class Joint;
class Rigidbody;
class World;

class PhysicsSystem : public WorldSystem {
public:
    explicit PhysicsSystem(World* world = nullptr);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The world's system, added if it has none.
    static PhysicsSystem& Of(World& world);

    void FixedStep(World& world, float fixedDeltaTime) override;

    // How far the broadphase fattens a moving object's bounds, so that small moves do not re-insert it in
    // the tree and look for new pairs (Bullet's default 0.05 suits a world in metres). Bullet keeps this
    // process-wide.
    static void SetBroadphaseMargin(float margin);

    Vector3 gravity() const { return gravityValue; }
    void SetGravity(Vector3 g);
    // Queries with QueryTriggerInteraction::UseGlobal see triggers when this is true.
    bool queriesHitTriggers = true;
    // Queries first bring moved Transforms into the simulation.
    bool autoSyncTransforms = true;

    // Layer collision matrix (symmetric; every pair collides by default). Covers contacts, triggers and
    // controller moves; queries use their own masks.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool LayersCollide(int layerA, int layerB) const;

    // Queries (PhysicsQueries.h); results in a stable order (registration order of the colliders).
    std::vector<Collider*> OverlapSphere(Vector3 position, float radius, LayerMask mask,
                                         QueryTriggerInteraction triggers) {
        return queries.OverlapSphere(position, radius, mask, HitsTriggers(triggers));
    }
    std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                      LayerMask mask, QueryTriggerInteraction triggers) {
        return queries.OverlapBox(center, halfExtents, orientation, mask, HitsTriggers(triggers));
    }
    std::vector<Collider*> OverlapCapsule(Vector3 point0, Vector3 point1, float radius, LayerMask mask,
                                          QueryTriggerInteraction triggers) {
        return queries.OverlapCapsule(point0, point1, radius, mask, HitsTriggers(triggers));
    }
    bool CheckSphere(Vector3 position, float radius, LayerMask mask, QueryTriggerInteraction triggers) {
        return queries.CheckSphere(position, radius, mask, HitsTriggers(triggers));
    }
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, LayerMask mask,
                 QueryTriggerInteraction triggers) {
        return queries.Raycast(origin, direction, hit, maxDistance, mask, HitsTriggers(triggers));
    }
    // Every collider along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                       QueryTriggerInteraction triggers) {
        return queries.RaycastAll(origin, direction, maxDistance, mask, HitsTriggers(triggers));
    }
    // Colliders the sphere overlaps where it starts are not hit.
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                    LayerMask mask, QueryTriggerInteraction triggers) {
        return queries.SphereCast(origin, radius, direction, hit, maxDistance, mask, HitsTriggers(triggers));
    }
    // Brings moved Transforms into the simulation. With a mask: only bodies and colliders on those
    // layers (as of their last physics step), which is all a query with that mask can see; a collider
    // whose layer changed since the step is synced at its old layer until the step.
    void SyncTransforms(LayerMask layers = LayerMask::Everything());
    // The layers a collider on `layer` collides with in the layer matrix.
    LayerMask CollidingLayers(int layer) const;
    // Ends every trigger contact of the collider now with an exit to both sides, as a move out of them
    // would; a contact still there at the next step starts again with an enter. For teleports: a collider
    // switched off for the jump would otherwise lose its contacts without an exit.
    void EndTriggerContacts(Collider* collider);

    // Counts, for tests and the debug overlay.
    size_t ColliderCount() const { return colliders.size(); }
    size_t BodyCount() const { return bodies.size(); }
    size_t TriggerPairCount() const { return triggerPairs.size(); }
    // Broadphase pairs the narrow phase examines.
    int BroadphasePairCount() const;

    // Internal to the physics module.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* b);
    void RemoveBody(Rigidbody* b);
    void AddJoint(Joint* j);
    void RemoveJoint(Joint* j);
    bool PairWanted(const PhysicsProxy& a, const PhysicsProxy& b) const;
    // Removes the broadphase pair of the two colliders' Bullet objects, if they have one.
    void DropPair(Collider* a, Collider* b);
    // What the module knows of a Bullet object (null for objects it did not add).
    static const PhysicsProxy* ProxyOf(const btCollisionObject* object);
    // The collider behind a Bullet object (childIndex: the compound child, for bodies).
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    // Before a query: SyncTransforms when autoSyncTransforms, unless a step is running.
    void SyncForQuery(LayerMask layers);
    btDiscreteDynamicsWorld& bullet();
    float lastFixedDeltaTime() const { return fixedDt; }
    void RefreshBody(Rigidbody* b);

private:
    struct Impl;
    // What the per-query pose scan reads, packed so that scanning an unchanged world touches each
    // Transform once and nothing else: `seen` is the owner's synced version as last copied.
    struct SweepEntry {
        const Transform* transform;
        uint64_t seen;
        Rigidbody* body;
        Collider* collider;
        bool skip;        // a collider on its body's own object: the body's pose is the collider's
        uint32_t layers;  // what queries can see of it: its layer, or a body's colliders' layers
    };
    void AddSweep(std::vector<SweepEntry>& list, int& index, const Transform* t, Rigidbody* b, Collider* c);
    void RemoveSweep(std::vector<SweepEntry>& list, int& index);

    struct TriggerPair {
        uint64_t keyA, keyB;  // serials, keyA < keyB
        Collider* a;
        Collider* b;
    };

    void PlaceCollider(Collider* c);
    void UnplaceCollider(Collider* c);
    void RebuildShape(Collider* c);
    void AddStandaloneObject(Collider* c);
    void RemoveStandaloneObject(Collider* c);
    void SyncCollider(Collider* c, bool full);
    void SyncBody(Rigidbody* b, bool full);
    void RebuildCompound(Rigidbody* b);
    void AddBodyToWorld(Rigidbody* b);
    void RemoveBodyFromWorld(Rigidbody* b);
    void TryBuildJoint(Joint* j, bool build);
    void RemoveJointFromWorld(Joint* j, bool destroy);
    void WriteBack();
    void UpdateTriggers(World& world);
    void Dispatch(World& world, Collider* self, Collider* other, int kind);
    Rigidbody* BodyFor(Collider* c) const;
    bool HitsTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::Collide ||
               (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    }

    std::unique_ptr<Impl> impl;
    PhysicsQueries queries{*this};
    World* ownerWorld = nullptr;
    Vector3 gravityValue{0.0f, -9.81f, 0.0f};
    uint32_t ignoreMatrix[32] = {};
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<Joint*> joints;
    std::vector<SweepEntry> bodySweep;
    std::vector<SweepEntry> colliderSweep;
    // Registered since the last physics step: fields set right after AddComponent reach queries too.
    std::vector<Collider*> freshColliders;
    std::vector<Rigidbody*> freshBodies;
    std::vector<TriggerPair> triggerPairs;  // sorted by key
    uint64_t nextSerial = 1;
    // The last pose scan: Transform::ChangeCount() when it ran and the layers synced since then.
    uint64_t scanChanges = ~uint64_t{0};
    uint32_t scanLayers = 0;
    float fixedDt = 0.02f;
    bool stepping = false;
};
