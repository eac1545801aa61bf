#pragma once
// The battle royale in the game scene: its controller with the io arena's three maps, the bot template
// and the level table; its entry and result panels; the arenas' shared booster and revive panels; the
// hub's battle royale marker switched on; and the start situations "royale:L" and "royale" (the hero on
// map 0 at level row L, or the saved row, with the fight started), also under the short name "br".
#include "content/arenas/BotArenaBuilder.h"

class BattleRoyalController;
struct GameSceneParts;

namespace BattleRoyaleArenaBuilder {

inline constexpr const char* kName = "battle-royale-arena";
// Where the hero comes back in the hub: in front of the marker, off its circle.
inline constexpr float kReturnBeforeMarker = BotArenaBuilder::kReturnBeforeMarker;

BattleRoyalController* Build(GameSceneParts& parts);

}  // namespace BattleRoyaleArenaBuilder
