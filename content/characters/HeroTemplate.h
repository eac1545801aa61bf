#pragma once
// The hero: a character root on the "Character" layer with its controller, animator, combat components, a
// disabled navigation agent on a child for scripted walks, and a body of part models on the shared
// skeleton scaled to world size. The root is at the feet.
#include "platform/runtime/Math.h"

class PlayerManager;
class RectTransform;
class World;
struct Template;

namespace HeroTemplate {

inline constexpr const char* kName = "Hero";
inline constexpr float kHeight = 180.0f;
inline constexpr float kRadius = 30.0f;

// Registered once per process.
const Template& Get();

// Instantiates the hero and links it to the game manager and the input component of the world (creating
// the input component when the world has none). Usable while a scene is being built.
PlayerManager* Place(World& world, Vector3 position, Quaternion rotation = Quaternion::identity());

// The Game scene's hero, to call once its camera rig and hub are built: at the object "HeroSpawn" when
// the scene has one, else at the origin; followed by the hub cameras; steered by a floating stick built
// under `controlsParent` (none without one). Also scales the physics constants to the world.
PlayerManager* PlaceInGameScene(World& world, RectTransform* controlsParent);

}  // namespace HeroTemplate
