/*
 * Free functions over the physics of whichever world is current at the moment of the call. They
 * find its PhysicsSystem through Current() and pass their arguments on, except EndTriggerContacts,
 * which goes by the collider's own world. Nothing is cached here, so a change of the current world
 * takes effect with the next call.
 */
#include "platform/physics/Physics.h"

#include <cassert>

#include "platform/physics/PhysicsSystem.h"
#include "platform/runtime/World.h"

namespace {
// Precondition: a world is current, since it is dereferenced to find its PhysicsSystem.
PhysicsSystem& Current() {
    World* w = World::Current();
    assert(w && "physics queries need a current world");
    return PhysicsSystem::Of(*w);
}
}  // namespace

namespace Physics {

std::vector<Collider*> OverlapSphere(Vector3 position, float radius, LayerMask layerMask,
                                     QueryTriggerInteraction triggers) {
    // `triggers` is passed on as given; UseGlobal is not resolved against queriesHitTriggers here.
    return Current().OverlapSphere(position, radius, layerMask, triggers);
}
std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                  LayerMask layerMask, QueryTriggerInteraction triggers) {
    return Current().OverlapBox(center, halfExtents, orientation, layerMask, triggers);
}
std::vector<Collider*> OverlapCapsule(Vector3 point0, Vector3 point1, float radius, LayerMask layerMask,
                                      QueryTriggerInteraction triggers) {
    return Current().OverlapCapsule(point0, point1, radius, layerMask, triggers);
}
bool CheckSphere(Vector3 position, float radius, LayerMask layerMask, QueryTriggerInteraction triggers) {
    return Current().CheckSphere(position, radius, layerMask, triggers);
}
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
             QueryTriggerInteraction triggers) {
    // The null pointer says that no hit details are wanted; the overload below shares the same
    // call and passes an address.
    return Current().Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance, LayerMask layerMask,
             QueryTriggerInteraction triggers) {
    return Current().Raycast(origin, direction, &hitInfo, maxDistance, layerMask, triggers);
}
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
                                   QueryTriggerInteraction triggers) {
    return Current().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}
bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hitInfo, float maxDistance,
                LayerMask layerMask, QueryTriggerInteraction triggers) {
    return Current().SphereCast(origin, radius, direction, &hitInfo, maxDistance, layerMask, triggers);
}

void IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    Current().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool GetIgnoreLayerCollision(int layer1, int layer2) {
    return Current().GetIgnoreLayerCollision(layer1, layer2);
}
Vector3 gravity() {
    return Current().gravity();
}
void SetGravity(Vector3 g) {
    Current().SetGravity(g);
}
bool queriesHitTriggers() {
    return Current().queriesHitTriggers;
}
void SetQueriesHitTriggers(bool value) {
    // The flag belongs to the current world's PhysicsSystem, so a value set here does not carry
    // over to another world.
    Current().queriesHitTriggers = value;
}
void EndTriggerContacts(Collider& collider) {
    // Works for a collider whose world is not the current one, and does nothing for a collider
    // without a world.
    if (World* world = collider.world()) PhysicsSystem::Of(*world).EndTriggerContacts(&collider);
}

void SyncTransforms() {
    Current().SyncTransforms();
}

}  // namespace Physics
