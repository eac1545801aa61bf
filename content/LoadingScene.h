#pragma once
class World;

namespace LoadingScene {
// The services object (advert facade, analytics) kept across scene loads, and the loading screen.
void Build(World& world);
}  // namespace LoadingScene
