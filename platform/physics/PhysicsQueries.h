#pragma once
// The overlap, ray and sweep queries of one simulation (PhysicsSystem forwards its query calls here).
// Results come in a stable order, the registration order of the colliders; moved Transforms are brought
// into the simulation first unless a step is running.
#include <vector>

#include "platform/physics/RaycastHit.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Quaternion.h"
#include "platform/runtime/Vector3.h"

class btCollisionObject;
class Collider;
class PhysicsSystem;

class PhysicsQueries {
public:
    explicit PhysicsQueries(PhysicsSystem& system);

    std::vector<Collider*> OverlapSphere(Vector3 position, float radius, LayerMask mask, bool hitTriggers);
    std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                      LayerMask mask, bool hitTriggers);
    std::vector<Collider*> OverlapCapsule(Vector3 point0, Vector3 point1, float radius, LayerMask mask,
                                          bool hitTriggers);
    bool CheckSphere(Vector3 position, float radius, LayerMask mask, bool hitTriggers);
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, LayerMask mask,
                 bool hitTriggers);
    // Every collider along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                       bool hitTriggers);
    // Colliders the sphere overlaps where it starts are not hit.
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                    LayerMask mask, bool hitTriggers);

private:
    bool Accepts(const btCollisionObject* object, int childIndex, LayerMask mask, bool hitTriggers) const;
    std::vector<Collider*> BadQuery(const char* query) const;
    std::vector<Collider*> Overlap(btCollisionObject& probe, LayerMask mask, bool hitTriggers,
                                   bool firstOnly);
    std::vector<Collider*> SphereOverlap(Vector3 position, float radius, LayerMask mask, bool hitTriggers,
                                         bool firstOnly);

    PhysicsSystem& system;
};
