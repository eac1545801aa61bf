#pragma once
// The training panel (stats, lesson, boosters, weight rows, tap area) and the two VIP offers, built
// hidden under the main interface and registered with the interface registry, with the procedural
// pictures they use (one per weight row and kind).
class RectTransform;
class UIController;
class World;

namespace TrainingPanelBuilder {

// Inside a scene build, after the hub (its registry and main interface).
void Build(World& world, RectTransform* canvasRoot);

// A picture for every picture name of the weight table, registered once.
void RegisterWeightSprites();

}  // namespace TrainingPanelBuilder
