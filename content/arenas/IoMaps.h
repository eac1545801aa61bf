#pragma once
// The io arena's three maps, each a look of its own on a walkable floor well over 300 from its centre in
// every direction, with its own light, navigation surface and a death zone below:
//   0 "工厂" a factory floor with machines, crates and hazard stripes inside brick walls;
//   1 "海船" a ship's deck with masts, sails, rails and a cabin, on open water;
//   2 "草原" a grassland with rocks, trees and bushes inside a ring of boulders.
#include <vector>

#include "platform/runtime/Template.h"

namespace IoMaps {

inline constexpr int kCount = 3;
// Bots spawn within this radius of a map's centre (and never within 300 of it).
inline constexpr float kSpawnRadius = 1100.0f;

// Map templates by map id.
std::vector<Template> Templates();

}  // namespace IoMaps
