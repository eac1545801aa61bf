#pragma once
// Size of the drawing surface in pixels, as the current world's RenderSystem knows it (the window's
// drawable size, or what a headless run set). 540 x 960 when the world has no RenderSystem.
class World;

namespace Screen {
int width();
int height();
int Width(const World& world);
int Height(const World& world);
inline constexpr int kDefaultWidth = 540;
inline constexpr int kDefaultHeight = 960;
}  // namespace Screen
