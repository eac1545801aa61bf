#pragma once
// What the battle royale states for the shared arena flow.
#include "core/GameManager.h"
#include "modes/common/ArenaDescription.h"

namespace BattleRoyaleArena {
inline const ArenaDescription& Description() {
    static const ArenaDescription description{CurrentMiniGame::BattleRoyale,
                                              &GameManager::posBattleRoyal,
                                              "battle_enter",
                                              true,
                                              "battleroyal",
                                              /*hidesTop=*/true,
                                              /*hidesLevel=*/true,
                                              /*hidesMoney=*/false};
    return description;
}
}  // namespace BattleRoyaleArena
