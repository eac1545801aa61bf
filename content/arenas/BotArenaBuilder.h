#pragma once
// What the io arena's and the battle royale's scene builders do alike: the io maps and the bot template on
// the controller, and with a canvas the arena's result panel, the shared booster and revive panels, the
// hero's way back in front of the arena's hub marker and the hub's markers switched on.
class ArenaResultPanel;
class BotArenaController;
struct GameSceneParts;

namespace BotArenaBuilder {

// Where the hero comes back in the hub: in front of the arena's marker, off its circle.
inline constexpr float kReturnBeforeMarker = 300.0f;

// The io maps and the bot template.
void Fill(BotArenaController& arena);
// `result` as the arena's result panel, the shared booster and revive panels, the arena's hub return
// point in front of hub marker `marker` ("Markers/IO"), the hub's markers switched on (the entry panel
// must be registered with the interface registry first).
void Link(BotArenaController& arena, GameSceneParts& parts, ArenaResultPanel* result, const char* marker);

}  // namespace BotArenaBuilder
