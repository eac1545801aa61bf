#pragma once
// The game's scenes in build order: "Loading" (the 5 s loading screen and the services that live for the
// whole run) and "Game" (the game manager, the head-up display and the hub).
class World;

namespace GameScenes {
inline constexpr const char* Loading = "Loading";
inline constexpr const char* Game = "Game";
void Register(World& world);
}  // namespace GameScenes
