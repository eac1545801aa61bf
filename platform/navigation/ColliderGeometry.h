#pragma once
// Gathers the walkable source triangles of the physics colliders under a root object.
#include "platform/navigation/NavMeshSourceGeometry.h"
#include "platform/runtime/Layers.h"

class GameObject;

namespace ColliderGeometry {

// True when this build has the physics module to gather from.
bool Available();
// Appends the world-space triangles of every active collider on `root` and its active descendants whose
// object's layer is in `layers`, leaving out triggers, character controllers and colliders riding a body.
void Collect(const GameObject& root, LayerMask layers, NavMeshSourceGeometry& out);

}  // namespace ColliderGeometry
