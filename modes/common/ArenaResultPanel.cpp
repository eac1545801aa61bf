/*
 * Shows what a fight paid and settles it once the player picks a button. SetStatusUI stores the
 * amounts and the callback and binds the buttons; a completed advert multiplies the amounts, the
 * no-thanks button leaves them, and both paths meet in Close. Close hides the panel, schedules the
 * payment and runs the callback. The amounts live in rewardMoney and rewardExp until DelayCallBack
 * reads them, so they have to stay put until the timer fires.
 */
#include "modes/common/ArenaResultPanel.h"

#include "combat/PlayerManager.h"
#include "core/GameManager.h"
#include "core/UIController.h"
#include "core/Util.h"
#include "platform/runtime/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "services/AdManager.h"

void ArenaResultPanel::OnEnable() {
    // With no delay the button keeps the state it had; otherwise it hides now and enableNotks
    // brings it back.
    if (noThanksDelay <= 0 || !notksBtn) return;
    notksBtn->gameObject()->SetActive(false);
    Invoke(&ArenaResultPanel::enableNotks, noThanksDelay);
}

void ArenaResultPanel::enableNotks() {
    if (notksBtn) notksBtn->gameObject()->SetActive(true);
}

void ArenaResultPanel::SetStatusUI(double money, double exp, std::function<void()> onClose) {
    callBack = std::move(onClose);
    rewardMoney = money;
    rewardExp = exp;
    CheckReward();
    Ref<ArenaResultPanel> self(this);
    if (adsBtn) {
        // Close switched the buttons off, so a panel shown again needs them on.
        adsBtn->SetInteractable(true);
        adsBtn->onClick.SetListener([self] {
            if (self) self->AdsPressed();
        });
    }
    if (notksBtn) {
        notksBtn->SetInteractable(true);
        notksBtn->onClick.SetListener([self] {
            if (self) self->NoThanksPressed();
        });
    }
}

void ArenaResultPanel::CheckReward() {
    if (moneyText) moneyText->text = "+" + Util::Convert(rewardMoney);
    if (expText) expText->text = "+" + Util::Convert(rewardExp);
}

void ArenaResultPanel::AdsPressed() {
    if (adSoundOnPress) GlobalAudioPlayer::PlaySFX("Button");
    if (!AdManager::instance) return;
    Ref<ArenaResultPanel> self(this);
    AdManager::instance->ShowReward(
        [self] {
            if (!self) return;
            if (!self->adSoundOnPress) GlobalAudioPlayer::PlaySFX("Button");
            // Runs only when the advert pays out: 200 money at the default multiplier 5 becomes
            // 1000, the text follows, and Close then schedules the larger sum.
            self->rewardMoney *= self->adMultiplier;
            self->rewardExp *= self->adMultiplier;
            self->CheckReward();
            self->Close();
        },
        [] { UIController::Notify("Ads not available"); }, adPlacement);
}

void ArenaResultPanel::NoThanksPressed() {
    GlobalAudioPlayer::PlaySFX("Button");
    // The panel closes without waiting for the interstitial, which gets no callbacks.
    if (AdManager::instance) AdManager::instance->ShowInter(nullptr, nullptr, interPlacement);
    Close();
}

void ArenaResultPanel::Close() {
    if (adsBtn) adsBtn->SetInteractable(false);
    if (notksBtn) notksBtn->SetInteractable(false);
    gameObject()->SetActive(false);
    // A delayed call of the hidden panel itself would be dropped, and with it the reward: the payment
    // waits on a timer of its own.
    Ref<ArenaResultPanel> self(this);
    Tween::DelayedCall(kPayDelay, [self] {
        if (self) self->DelayCallBack();
    });
    // Runs a copy, so a callback that replaces `callBack` does not destroy the function being
    // executed. An empty one is skipped.
    if (auto run = callBack) run();
}

void ArenaResultPanel::DelayCallBack() {
    Transform* parent =
        UIController::i && UIController::i->MainUI ? UIController::i->MainUI->transform() : nullptr;
    // A missing text gives no start position instead of a null access; the payment is still made.
    auto from = [](Text* text) -> std::optional<Vector3> {
        if (!text) return std::nullopt;
        return text->transform()->position();
    };
    GameManager::UpdateMoney(rewardMoney, from(moneyText), false, parent, kIcons);
    // Experience belongs to the hero and needs one, while the money goes through a static call and
    // is paid either way.
    if (GameManager::i && GameManager::i->player)
        GameManager::i->player->UpdateExperience(rewardExp, from(expText), false, parent, kIcons);
    else
        Log::Error("[arena] no hero to take {} experience", rewardExp);
}
