#pragma once
// The gym crowd: decorative gym-goers wandering their areas of the hub floor. They live under the hub's
// "Decorations", which a low-memory device switches off.
#include "platform/runtime/Math.h"

class GameObject;
class Transform;
class World;

namespace CrowdBuilder {

inline constexpr const char* kTemplateName = "GymGoer";
inline constexpr const char* kRootName = "Crowd";
// Gym-goers' top walking speed, world units per second: a stroll beside the hero's 200.
inline constexpr float kWalkSpeed = 120.0f;

// One gym-goer of the "GymGoer" template (registered once per process), on layer 0 and without
// colliders; dressed and walking from its first frame.
GameObject* Spawn(World& world, Transform* parent, Vector3 position, Transform* center, float range,
                  int idBody);

// Builds "Decorations/Crowd" under `hub` (making "Decorations" when missing) with its wandering areas and
// gym-goers; the hub's navigation surface must be on `hub`. Call once per hub. Returns the crowd's root.
GameObject* Build(World& world, GameObject* hub);

}  // namespace CrowdBuilder
