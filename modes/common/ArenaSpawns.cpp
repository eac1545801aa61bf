/*
 * Draws random points around a map's centre and snaps them to the navigation mesh. FindSpawnPos
 * repeats RandomPoint until a point lies far enough out or the tries run out, then falls back to
 * the ground nearest the centre, and revives the character in both cases. The point goes back both
 * as the return value and through `hit`.
 */
#include "modes/common/ArenaSpawns.h"

#include <string>

#include "combat/CharacterCombatManager.h"
#include "core/ui/MapInfo.h"
#include "modes/common/ArenaController.h"
#include "platform/navigation/NavMesh.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

namespace ArenaSpawns {

bool RandomPoint(World& world, Vector3 center, float range, Vector3& result) {
    // The snap has no distance limit, so the result can lie outside `range`.
    const Vector3 probe = center + world.random.InsideUnitSphere() * range;
    NavMeshHit found;
    if (NavMesh::SamplePosition(world, probe, found, NavMesh::Unlimited, NavMesh::AllAreas)) {
        result = found.position;
        return true;
    }
    result = Vector3::zero();
    return false;
}

Vector3 FindSpawnPos(World& world, MapInfo* map, CharacterCombatManager& characterCombatManager, Vector3& hit,
                     std::string_view subsystem) {
    // Without a map the radius is 0, so each sample is the default centre itself and the search
    // ends in the fallback.
    const Vector3 center =
        map && map->center ? map->center->position() : Vector3(0, ArenaController::kMapHeight, 0);
    const float radius = map ? map->spawnRadius : 0.0f;
    bool found = false;
    // The distance is measured after the snap: a point 250 from the centre is taken, one at 150 is
    // drawn again.
    for (int tries = 0; tries < kTries && !found; ++tries)
        found = RandomPoint(world, center, radius, hit) && Vector3::Distance(hit, center) >= kFromCenter;
    if (!found) {
        // A map without such ground would hang the frame; the centre area is the best there is.
        NavMeshHit nearest;
        hit = NavMesh::SamplePosition(world, center, nearest, NavMesh::Unlimited, NavMesh::AllAreas)
                  ? nearest.position
                  : center;
        Log::Warning(
            "[{}] map '{}': no walkable point {} from the centre in {} samples; '{}' comes back "
            "by the centre",
            subsystem, map ? map->gameObject()->name() : std::string("none"), kFromCenter, kTries,
            characterCombatManager.name());
    }
    characterCombatManager.Revive();
    return hit;
}

}  // namespace ArenaSpawns
