/*
 * Holds the battle royale's fixed settings for the shared arena flow, which receives them through
 * BattleRoyalController::Description.
 */
#pragma once
// What the battle royale states for the shared arena flow.
#include "core/GameManager.h"
#include "core/TutorialStep.h"
#include "modes/common/ArenaDescription.h"

namespace BattleRoyaleArena {
inline const ArenaDescription& Description() {
    // Built on the first call and shared from then on. The values are matched by position, so
    // their order must follow ArenaDescription's fields.
    static const ArenaDescription description{CurrentMiniGame::BattleRoyale,
                                              &GameManager::posBattleRoyal,
                                              "battle_enter",
                                              true,
                                              "battleroyal",
                                              /*hidesTop=*/true,
                                              /*hidesLevel=*/true,
                                              /*hidesMoney=*/false,
                                              TutorialStep::EnterBattleRoyale};
    return description;
}
}  // namespace BattleRoyaleArena
