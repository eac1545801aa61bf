#pragma once
// A small world that exercises the renderer and the interface (not a game mode): a lit toon capsule on a
// ground plane, a radial-filled image, a button and a Chinese text. The window smoke test pictures it.
class World;

namespace DemoScene {
inline constexpr const char* Name = "Demo";
// The colour of the capsule, which the smoke test looks for in the picture.
inline constexpr float kCapsuleRgb[3] = {0.9f, 0.25f, 0.2f};
void Build(World& world);
}  // namespace DemoScene
