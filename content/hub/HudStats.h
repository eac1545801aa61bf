#pragma once
// The head-up stats group under the experience bar: the hero's attack, magic damage and hit points, each
// in its training kind's colour. The hero writes the values each time its stats are computed.
class PlayerManager;
class RectTransform;
class UIController;

namespace HudStats {
// Builds the group "Stats" under the head-up display and links it to the hero and the interface registry.
void Build(RectTransform* hud, PlayerManager* hero, UIController* ui);
}  // namespace HudStats
