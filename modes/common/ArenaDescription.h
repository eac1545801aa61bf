#pragma once
// What an arena states about itself for the shared flow of ArenaController: its mode value, its names in
// analytics and advert placements, where the hero goes back to in the hub and which head-up pieces the
// fight hides.
#include <string>
#include <string_view>

#include "core/CurrentMiniGame.h"
#include "platform/runtime/Vector3.h"

class GameManager;

struct ArenaDescription {
    // The value handed to ChangeMiniGame while the fight runs; also names the revive placement.
    CurrentMiniGame mode = CurrentMiniGame::None;
    // The game manager's return point in the hub for this arena (posIO, posBattleRoyal, posBoss).
    Vector3 GameManager::*hubReturn = nullptr;
    // Logged when the screen covers on entry ("io_enter"); empty: nothing is logged.
    std::string analyticsEnter;
    // A death offers the revive panel (outside the tutorial); otherwise it goes to the result panel.
    bool revive = true;
    // The booster placements are "attack_booster_", "power_booster_" and "hp_booster_" + this ("io").
    std::string boosterPlacement;
    // Head-up pieces of the interface registry hidden for the fight and shown again on the way back.
    bool hidesTop = true;
    bool hidesLevel = false;
    bool hidesMoney = false;
    // The tutorial step this arena is played in ("EnterIO"): back in the hub during the tutorial, that
    // step is told the hero is back, any other step redraws the guide line. Empty: the arena leaves the
    // tutorial alone on the way back.
    std::string_view tutorialStep{};
};
