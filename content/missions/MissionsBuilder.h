#pragma once
// The daily missions: the controller, the missions panel (hidden until opened) under the main canvas, and
// the head-up missions button with its claimable badge. Call inside the scene build so that every object
// wakes with its links set.
class World;
class RectTransform;
class DailyTaskController;

namespace MissionsBuilder {

inline constexpr int kRows = 4;

// `canvasRoot` is the main canvas; the button goes into its "HUD" child when there is one. Registers the
// button as the missions group of the interface controller when one is in the world.
DailyTaskController* Build(World& world, RectTransform* canvasRoot);

}  // namespace MissionsBuilder
