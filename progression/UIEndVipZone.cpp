/*
 * Gives the player a fixed time to renew a finished VIP stay, with a ring tween as the deadline
 * and a separate text count beside it. GetTrainZone must bind the station first; showing the panel
 * then starts both clocks from full. Declining and the ring's end both go through Leave, while a
 * successful advert renews the station and only hides the panel.
 */
#include "progression/UIEndVipZone.h"

#include <cmath>
#include <string>

#include "combat/PlayerManager.h"
#include "core/GameManager.h"
#include "core/UIController.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITween.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "progression/PlayerTraining.h"
#include "progression/TrainingZoneTrigger.h"
#include "services/AdManager.h"

void UIEndVipZone::Awake() {
    Ref<UIEndVipZone> self(this);
    if (noTksBtn)
        noTksBtn->onClick.AddListener([self] {
            GlobalAudioPlayer::PlaySFX("Button");
            if (self) self->Leave();
        });
    if (continueBtn)
        continueBtn->onClick.AddListener([self] {
            GlobalAudioPlayer::PlaySFX("Button");
            auto renew = [self] {
                if (!self) return;
                if (self->zone) self->zone->SetNewTimeInVipZone();
                // Hiding the panel runs OnDisable, which kills the ring before it can call Leave
                // on a renewed stay.
                self->gameObject()->SetActive(false);
            };
            auto fail = [] { UIController::Notify("Ads not available"); };
            if (AdManager::instance)
                AdManager::instance->ShowReward(renew, fail, "rv_continue_vip_zone");
            else
                fail();
        });
}

void UIEndVipZone::GetTrainZone(TrainingZoneTrigger* trainingZoneTrigger) {
    zone = trainingZoneTrigger;
}

void UIEndVipZone::OnEnable() {
    temp = kSeconds;
    RefreshText();
    ring.Kill();
    if (!fill) return;
    fill->SetFillAmount(1.0f);
    // The callback holds a plain this, so it relies on OnDisable killing the tween when the panel
    // goes away.
    ring = UITween::ToFillAmount(fill, 0.0f, kSeconds).SetEase(Ease::Linear).OnComplete([this] { Leave(); });
}

void UIEndVipZone::Update() {
    temp -= Time::deltaTime();
    RefreshText();
}

void UIEndVipZone::OnDisable() {
    ring.Kill();
}

void UIEndVipZone::RefreshText() {
    // Truncated, not rounded: 9.4 shows 9s, and a count that has run below zero stays at 0s.
    if (cdRevive) cdRevive->text = std::to_string(static_cast<int>(std::trunc(std::max(temp, 0.0f)))) + "s";
}

void UIEndVipZone::Leave() {
    PlayerManager* hero = GameManager::i ? GameManager::i->player : nullptr;
    // The hero may have left or moved to another station meanwhile, and is sent out only from the
    // one this offer is about.
    if (hero && hero->playerTraining && hero->playerTraining->trainZone == zone.get())
        hero->playerTraining->GoBack();
    gameObject()->SetActive(false);
}
