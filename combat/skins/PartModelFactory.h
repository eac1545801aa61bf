#pragma once
// Turns authored part models into skinned meshes. A part instance carries its bone names only: its mesh
// is bound to placeholder bones until SkinController::RootBone moves it onto a character's skeleton.
// Vertices are kept in their bone's space (identity bind poses), so a mapped part follows the skeleton
// whatever its rest pose and scale.
#include <vector>

#include "core/data/BodyPartModel.h"

class GameObject;
class Skeleton;
class SkinnedMeshRenderer;
class Transform;
class World;

namespace PartModelFactory {

// An object named after the part under parent, holding one skinned mesh per colour of the part (a
// translucent colour gives a blended material). Shapes of an unknown kind are logged and left out.
GameObject* Instantiate(World& world, const BodyPartModel& part, Transform* parent);

// The shared skeleton's own mesh: the part drawn on every bone of the skeleton, in the skeleton's bone
// order, under the skeleton's object. Parts graft onto its bone list.
SkinnedMeshRenderer* BuildBase(Skeleton& skeleton, const BodyPartModel& part);

}  // namespace PartModelFactory
