#pragma once
class World;

namespace GameScene {
// The game manager with its head-up display, and the hub world.
void Build(World& world);
}  // namespace GameScene
