#pragma once
// The io arena in the game scene: its controller with the three maps, the bot template and the spawn
// plan; its entry and result panels; the arenas' shared booster and revive panels and display; the hub's
// io marker switched on; and the start situation "io:N" (the hero on map N with the fight started).
#include "content/arenas/BotArenaBuilder.h"

class IoController;
class RectTransform;
class UIEnterIo;
struct GameSceneParts;

namespace IoArenaBuilder {

// The scene builder's name; a test may register a builder of the same name to stand in for it.
inline constexpr const char* kName = "io-arena";
// Where the hero comes back in the hub: in front of the io marker, off its circle.
inline constexpr float kReturnBeforeMarker = BotArenaBuilder::kReturnBeforeMarker;

IoController* Build(GameSceneParts& parts);
// The map choice of an entry panel on `card`: the carousel of map pictures, the map's name, one toggle per
// map, and the fight and close buttons (the battle royale's entry panel has the same).
void BuildMapChoice(UIEnterIo& entry, RectTransform* card);

}  // namespace IoArenaBuilder
