#pragma once
// The training panel (stats, lesson, boosters, weight rows, tap area) and the two VIP offers, built
// hidden under the main interface and registered with the interface registry, with the procedural
// pictures they use (one per weight row and kind).
class PlayerManager;
class RectTransform;
class UIController;
class World;

namespace TrainingPanelBuilder {

// Inside a scene build, after the hub (its registry and main interface) and the hero; `hero` may be null
// (the VIP preview then has nothing to follow).
void Build(World& world, RectTransform* canvasRoot, PlayerManager* hero);

// A picture for every picture name of the weight table, registered once.
void RegisterWeightSprites();

}  // namespace TrainingPanelBuilder
