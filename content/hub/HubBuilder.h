#pragma once
// The gym hub: floor, walls, light, navigation surface, training stations, the markers that open the
// arenas' entry panels and the shop, decorations, and the hub's interface layer (the registry, the
// notification pop-up, the advert countdown, the transition, the overview zoom) plus the tutorial state.
#include <cstddef>

class World;
class GameObject;
class RectTransform;
class UIController;

namespace HubBuilder {

// Half the floor's side, in world units (about centimetres).
inline constexpr float kHalfSize = 2000.0f;

// Where boss marker `id` of `count` stands along the east wall.
inline float BossMarkerZ(size_t id, size_t count) {
    return -900.0f + 1800.0f * (count > 1 ? static_cast<float>(id) / static_cast<float>(count - 1) : 0.5f);
}

// Builds under `hub` (its "Decorations" child is used or made) and under the main canvas `canvasRoot`.
// Markers whose panel is not registered in the controller stay inactive. Returns the controller.
UIController* Build(World& world, GameObject* hub, RectTransform* canvasRoot);

// Activates every marker under `hub` whose panel the controller now holds; for modes that register their
// entry panels after the hub was built.
void ActivateMarkers(GameObject* hub, const UIController& controller);

}  // namespace HubBuilder
