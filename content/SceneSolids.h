#pragma once
// The toon-shaded mesh objects the hub and its stations are built of.
#include <string>

#include "platform/render/Mesh.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Vector3.h"

class GameObject;
class Transform;
class World;

namespace SceneSolids {

// A mesh drawn in `colour` under `parent` at `position`, turned by `euler` when that is not zero.
GameObject* Solid(World& world, const std::string& name, Transform* parent, MeshPtr mesh, Color colour,
                  Vector3 position, Vector3 euler = Vector3::zero());

}  // namespace SceneSolids
