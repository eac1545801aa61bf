#pragma once
// The game's authored effects: particle templates for every effect name the game plays, the reward icon,
// the damage text and the money burst, the counter anchors and the currency icons.
class World;
class EffectManager;

namespace EffectContent {
// Registers the effect templates and lets a manager made on first access fill itself with them.
// Call once at boot; calling again changes nothing.
void Register();
// Fills a manager (before it wakes) with the effects, templates, icons and counter anchor paths.
void Configure(EffectManager& manager);
// The scene's "EffectManager" object, filled; build it with the scene.
EffectManager* Build(World& world);
}  // namespace EffectContent
