#pragma once
// What makes the hub read as a gym at phone size: floor zones (rubber mats at the stations, a tiled strip
// before the arena gates, planks elsewhere), walls with trim, windows and posters, signs over each area,
// the arena gates, the boss pedestals, lockers and benches. Everything from the mesh generators.
class GameObject;
class World;

namespace GymDressing {
// Signs and gates go under the hub (a player needs them to find the way); furniture and trim go under
// `decorations`, which a low-memory device goes without.
void Build(World& world, GameObject* hub, GameObject* decorations);
}  // namespace GymDressing
