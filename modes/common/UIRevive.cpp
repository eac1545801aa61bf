/*
 * Offers a revive for a limited time after the hero falls. OnEnable takes the current mode, starts
 * the countdown and binds the buttons. A completed advert revives the hero through the mode's
 * arena and hides the panel; declining or the end of the ring's tween goes through EndFight.
 * `temp` only feeds the text, while the tween on `fill` decides when time is up.
 */
#include "modes/common/UIRevive.h"

#include <cmath>
#include <string>

#include "combat/PlayerManager.h"
#include "core/GameManager.h"
#include "core/TutorialController.h"
#include "core/UIController.h"
#include "modes/common/ArenaController.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITween.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "services/AdManager.h"

void UIRevive::OnEnable() {
    // Returning here leaves `counting` false and binds nothing, so Update stays idle too.
    if (TutorialController::isTutorial()) return;
    const CurrentMiniGame current = GameManager::i ? GameManager::i->currentMiniGame : CurrentMiniGame::None;
    CounterStart(current);
    BattleReviveSetup(current);
}

void UIRevive::CounterStart(CurrentMiniGame currentMinigame) {
    mode = currentMinigame;
    temp = kSeconds;
    counting = true;
    RefreshText();
    // A countdown left from an earlier start would otherwise complete early and end the fight.
    countdown.Kill();
    if (!fill) return;
    fill->SetFillAmount(1.0f);
    Ref<UIRevive> self(this);
    countdown = UITween::ToFillAmount(fill, 0.0f, kSeconds).SetEase(Ease::Linear).OnComplete([self] {
        if (self) self->EndFight();
    });
}

void UIRevive::BattleReviveSetup(CurrentMiniGame currentMinigame) {
    mode = currentMinigame;
    Ref<UIRevive> self(this);
    if (reviveBtn)
        reviveBtn->onClick.SetListener([self] {
            if (!self) return;
            GlobalAudioPlayer::PlaySFX("Button");
            if (!AdManager::instance) return;
            const std::string placement = "rv_revive" + std::string(ToString(self->mode));
            AdManager::instance->ShowReward(
                [self] {
                    if (!self) return;
                    // Looked up when the advert completes, not when the button is pressed.
                    ArenaController* arena = ArenaController::Of(self->mode);
                    if (arena && GameManager::i) arena->ReviveHero(GameManager::i->player);
                    // Hiding runs OnDisable, which kills the countdown before it can decline a
                    // fight just resumed.
                    self->gameObject()->SetActive(false);
                },
                [] { UIController::Notify("Ads not available"); }, placement);
        });
    if (noTksBtn)
        noTksBtn->onClick.SetListener([self] {
            if (self) self->EndFight();
        });
}

void UIRevive::Update() {
    if (!counting) return;
    temp -= Time::deltaTime();
    RefreshText();
}

void UIRevive::RefreshText() {
    // Truncation drops the fraction: 9.98 shows "9s" and 0.4 shows "0s". A last frame that
    // overshoots to -0.3 also shows "0s".
    if (cdRevive) cdRevive->text = std::to_string(static_cast<int>(std::trunc(temp))) + "s";
}

void UIRevive::EndFight() {
    // The countdown stops before the arena is told, so its completion cannot decline a second
    // time.
    counting = false;
    countdown.Kill();
    if (ArenaController* arena = ArenaController::Of(mode))
        arena->ReviveDeclined();
    else
        Log::Error("[arena] revive panel: no arena of mode {} to end", ToString(mode));
    gameObject()->SetActive(false);
}

void UIRevive::OnDisable() {
    counting = false;
    countdown.Kill();
}
