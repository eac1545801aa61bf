/*
 * Gives the shared arena flow its one constant description of the io arena. It is built on the
 * first call, and later calls return a reference to the same object.
 */
#pragma once
// What the io arena states for the shared arena flow.
#include "core/GameManager.h"
#include "core/TutorialStep.h"
#include "modes/common/ArenaDescription.h"

namespace IoArena {
inline const ArenaDescription& Description() {
    // The values are positional, so they must keep ArenaDescription's field order.
    static const ArenaDescription description{CurrentMiniGame::IO,
                                              &GameManager::posIO,
                                              "io_enter",
                                              true,
                                              "io",
                                              /*hidesTop=*/true,
                                              /*hidesLevel=*/false,
                                              /*hidesMoney=*/false,
                                              TutorialStep::EnterIO};
    return description;
}
}  // namespace IoArena
