#pragma once
// The settings panel (hidden) and its head-up button, under the main canvas. Build after the hub, whose
// interface controller registers the panel, and after the rest of the canvas, so that the panel covers
// the head-up display and the stick; the screen transition stays above it.
class World;
class RectTransform;
class UiSettings;
class UIController;

namespace SettingsBuilder {

// `controller`: where the panel is registered (uiSettings); null: the one in the world, if any. The
// button goes into the canvas's "HUD" group when there is one, so hiding the display hides it too.
UiSettings* Build(World& world, RectTransform* canvasRoot, UIController* controller = nullptr);

}  // namespace SettingsBuilder
