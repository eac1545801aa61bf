#pragma once
// What the boss fight states for the shared arena flow: no revive, and the fight's entry is logged only
// in the tutorial (by the boss controller itself).
#include "core/GameManager.h"
#include "modes/common/ArenaDescription.h"

namespace BossArena {
inline const ArenaDescription& Description() {
    static const ArenaDescription description{CurrentMiniGame::Boss, &GameManager::posBoss, "", false, "boss",
                                              /*hidesTop=*/true,
                                              /*hidesLevel=*/true,
                                              /*hidesMoney=*/true};
    return description;
}
}  // namespace BossArena
