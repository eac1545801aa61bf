#pragma once
// The io arena in the game scene: its controller with the three maps, the bot template and the spawn
// plan; its entry and result panels; the arenas' shared booster and revive panels and display; the hub's
// io marker switched on; and the start situation "io:N" (the hero on map N with the fight started).
class IoController;
struct GameSceneParts;

namespace IoArenaBuilder {

// The scene builder's name; a test may register a builder of the same name to stand in for it.
inline constexpr const char* kName = "io-arena";
// Where the hero comes back in the hub: in front of the io marker, off its circle.
inline constexpr float kReturnBeforeMarker = 300.0f;

IoController* Build(GameSceneParts& parts);

}  // namespace IoArenaBuilder
