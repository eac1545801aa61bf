#pragma once
// Scene queries and settings of the current world's physics (World::Current()). Every query takes a layer
// mask (colliders on other layers are ignored) and says whether triggers count. Results list colliders in
// the order they were enabled. Casts treat an infinite maxDistance as very far.
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Quaternion.h"
#include "platform/runtime/Vector3.h"

namespace Physics {

inline constexpr LayerMask AllLayers = LayerMask::Everything();
inline constexpr LayerMask DefaultRaycastLayers = ~LayerMask::Of(Layers::IgnoreRaycast);

std::vector<Collider*> OverlapSphere(Vector3 position, float radius, LayerMask layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// A box of half sizes `halfExtents` turned by `orientation`.
std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                  Quaternion orientation = Quaternion::identity(),
                                  LayerMask layerMask = AllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<Collider*> OverlapCapsule(Vector3 point0, Vector3 point1, float radius,
                                      LayerMask layerMask = AllLayers,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool CheckSphere(Vector3 position, float radius, LayerMask layerMask = DefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
             LayerMask layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance = Mathf::Infinity,
             LayerMask layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                   LayerMask layerMask = DefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Colliders the sphere overlaps at `origin` are not hit.
bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hitInfo,
                float maxDistance = Mathf::Infinity, LayerMask layerMask = DefaultRaycastLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Layer collision matrix of the current world.
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);

Vector3 gravity();
void SetGravity(Vector3 g);
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool value);
// Ends the collider's trigger contacts now, each with an exit to both sides (see PhysicsSystem).
void EndTriggerContacts(Collider& collider);
// Brings moved Transforms into the simulation (queries do it themselves unless turned off).
void SyncTransforms();

}  // namespace Physics
