#pragma once
// Spawn sampling the io arena and the battle royale share: random points of a map's walkable ground, and
// the bounded search for a point far enough from the centre that revives a fallen character there.
#include <string_view>

#include "platform/runtime/Vector3.h"

class CharacterCombatManager;
class MapInfo;
class World;

namespace ArenaSpawns {

// Respawns and revives keep this far from the map's centre.
inline constexpr float kFromCenter = 200.0f;
// Samples FindSpawnPos tries within its frame before it falls back to the centre area.
inline constexpr int kTries = 64;

// center + a random point of the ball of radius range, moved to the nearest walkable point; false (and
// the zero vector) when there is none.
bool RandomPoint(World& world, Vector3 center, float range, Vector3& result);

// A point of the map's walkable ground at least kFromCenter from its centre, left in `hit`; revives the
// character. Without such ground in kTries samples it takes the walkable point nearest the centre and
// logs a warning under `subsystem` ("io"), so that a bad map never hangs the frame.
Vector3 FindSpawnPos(World& world, MapInfo* map, CharacterCombatManager& characterCombatManager, Vector3& hit,
                     std::string_view subsystem);

}  // namespace ArenaSpawns
