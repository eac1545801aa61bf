/*
 * Wires the booster panel to the arena being entered. Declining runs `start`, which marks the
 * arena started and hides the panel; a completed advert runs the same `start` and then hands over
 * the booster. The listeners hold Refs to arena and panel and test each on its own, as an advert
 * may outlast either.
 */
#include "modes/common/UIBooster.h"

#include <string>

#include "core/UIController.h"
#include "modes/common/ArenaController.h"
#include "platform/ui/Button.h"
#include "services/AdManager.h"

void UIBooster::BoosterSetup(ArenaController& currentMinigame) {
    Ref<ArenaController> arena(&currentMinigame);
    Ref<UIBooster> self(this);
    auto start = [arena, self] {
        if (arena) arena->statusMiniGame = StatusMiniGame::Started;
        if (self) self->gameObject()->SetActive(false);
    };
    const std::string& suffix = currentMinigame.Description().boosterPlacement;
    struct Offer {
        Button* button;
        const char* placement;
        ArenaController::Booster booster;
    };
    for (const Offer& offer : {Offer{btnAtkBooster, "attack_booster_", ArenaController::Booster::Attack},
                               Offer{btnPowerBooster, "power_booster_", ArenaController::Booster::Power},
                               Offer{btnHpBooster, "hp_booster_", ArenaController::Booster::Hp}}) {
        if (!offer.button) continue;
        // Built as a string of its own for the listener to copy: a suffix of "io" would give
        // "attack_booster_io".
        const std::string placement = offer.placement + suffix;
        const ArenaController::Booster booster = offer.booster;
        offer.button->onClick.SetListener([arena, start, placement, booster] {
            // Without an advert service the press does nothing and the panel stays open.
            if (!AdManager::instance) return;
            AdManager::instance->ShowReward(
                [arena, start, booster] {
                    // The arena is already in the Started state when BoosterBought runs.
                    start();
                    if (arena) arena->BoosterBought(booster);
                },
                [] { UIController::Notify("Ads not available"); }, placement);
        });
    }
    if (btnNoTks) btnNoTks->onClick.SetListener(start);
}
