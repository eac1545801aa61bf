#pragma once
// The shop: its panel under the main interface (a preview area at the top, four tabs and a scrolling
// grid of tiles for each kind, the player's currencies) and the preview stage far below the gym with its
// own camera, light and pedestal, the hero's double and the pet preview on a pivot that dragging turns.
class RectTransform;
class UIController;
class UiShop;
class World;

namespace ShopBuilder {

// The stage's place in the world: far under the hub, out of every other camera's reach.
inline constexpr float kStageDepth = -30000.0f;

// `controller`: where the panel is registered (uiShop); null: none is.
UiShop* Build(World& world, RectTransform* mainUI, UIController* controller);

}  // namespace ShopBuilder
