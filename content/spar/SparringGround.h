#pragma once
// A small world for seeing and testing the fighting before the arenas: a floor of its own far above the
// hub (which is switched off while the hero spars), the hero on it, and a dummy fighter built on the
// same core standing within reach. Entered with the start situation "spar" (brawnix-gym --start spar).
// The game stays in the hub's mode, so skills cost nothing and the dash cools down at once.
#include "platform/runtime/Math.h"

class GameObject;
class PlayerManager;
class SparringPartner;
class World;
struct Template;

namespace SparringGround {

inline constexpr Vector3 kCenter{0.0f, 15000.0f, 0.0f};
// The hero's mark and the dummy's post, relative to kCenter: face to face across the camera's view (the
// hub camera looks along +z), the dummy within reach.
inline constexpr Vector3 kHeroMark{-45.0f, 0.0f, 0.0f};
inline constexpr Vector3 kDummyPost{45.0f, 0.0f, 0.0f};
inline constexpr float kHeroYaw = 90.0f;
inline constexpr float kDummyYaw = -90.0f;
inline constexpr float kHalfSize = 1500.0f;

// A fighter on the sparring core: a dummy, or with punchBack one that fights whoever stands nearest.
const Template& FighterTemplate();
SparringPartner* PlaceFighter(World& world, Vector3 position, Quaternion rotation, bool punchBack = false);

// The floor, its light and navigation surface at kCenter (once per world); the root.
GameObject* BuildGround(World& world);
// The ground, the hub off, the hero on its mark and a dummy on its post. False (logged) without a hero.
bool Enter(World& world);

// The dummy of the ground, or null.
SparringPartner* Dummy(World& world);

}  // namespace SparringGround
