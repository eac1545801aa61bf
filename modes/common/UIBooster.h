#pragma once
// The booster panel shown when the screen uncovers on entering an arena (outside the tutorial): a
// rewarded advert buys one booster for this fight, or the player declines; either way the fight starts.
// A failed advert leaves the panel open and the arena waiting.
#include "platform/runtime/Component.h"

class ArenaController;
class Button;
class PlayerStats;

class UIBooster : public Component {
public:
    PlayerStats* playerStats = nullptr;
    Button* btnAtkBooster = nullptr;
    Button* btnPowerBooster = nullptr;
    Button* btnHpBooster = nullptr;
    Button* btnNoTks = nullptr;

    // Rebinds the four buttons for this arena; called right after the panel is shown.
    void BoosterSetup(ArenaController& currentMinigame);
};
