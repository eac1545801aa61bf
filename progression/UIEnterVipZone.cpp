/*
 * Fills the VIP entry offer for one station kind and runs the caller's action once entry is
 * granted. SetInfoButton prepares the view and rebinds both buttons for each offer, and the caller
 * then shows the panel. The joystick is hidden while the panel is up and returns on closing,
 * unless training has begun by then.
 */
#include "progression/UIEnterVipZone.h"

#include <string>

#include "combat/PlayerManager.h"
#include "combat/input/JoystickHandle.h"
#include "core/GameManager.h"
#include "core/UIController.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "progression/PlayerTraining.h"
#include "services/AdManager.h"

namespace {
const char* KindText(TypeTrainZone type) {
    switch (type) {
        case TypeTrainZone::Arms:
            return "训练手臂";
        case TypeTrainZone::Magic:
            return "训练技能";
        case TypeTrainZone::Body:
            return "训练身体";
    }
    return "";
}
}  // namespace

void UIEnterVipZone::SetInfoButton(TypeTrainZone type, std::function<void()> action) {
    // Close is the place that turns this view off again, so the panel should be hidden through it.
    if (renderCam) renderCam->SetActive(true);
    const auto index = static_cast<size_t>(type);
    for (size_t k = 0; k < typeVipRenderText.size(); ++k)
        if (typeVipRenderText[k]) typeVipRenderText[k]->SetActive(false);
    if (index < typeVipRenderText.size() && typeVipRenderText[index])
        typeVipRenderText[index]->SetActive(true);
    if (text_TypeTrain) text_TypeTrain->text = KindText(type);
    if (ic_TypeTrain) ic_TypeTrain->SetNativeSize();

    // The advert's answer may come after the panel is gone (the facade outlives the world).
    Ref<UIEnterVipZone> self(this);
    if (btnNoTks) {
        // The panel is reused, and a listener left from an earlier offer would run that offer's
        // action as well.
        btnNoTks->onClick.RemoveAllListeners();
        btnNoTks->onClick.AddListener([self] {
            GlobalAudioPlayer::PlaySFX("Button");
            if (self) self->Close();
        });
    }
    if (btnEnter) {
        btnEnter->onClick.RemoveAllListeners();
        btnEnter->onClick.AddListener([self, action, type] {
            GlobalAudioPlayer::PlaySFX("Button");
            auto enter = [self, action] {
                // The action goes first so that, if it starts training, isTraining is already set
                // when closing runs OnDisable and the stick stays hidden. It runs even if the
                // panel is gone by then.
                if (action) action();
                if (self) self->Close();
            };
            // Without an advert service there is nothing to wait for, and entry is granted at
            // once.
            if (!AdManager::instance) {
                enter();
                return;
            }
            AdManager::instance->ShowReward(
                enter, [] { UIController::Notify("Ads not available"); },
                std::string("rv_enter_vip_zone") + std::string(ToString(type)));
        });
    }
}

void UIEnterVipZone::OnEnable() {
    // The offer takes the screen: the stick comes back when it closes (or the training panel takes over).
    SetStickShown(false);
}

void UIEnterVipZone::OnDisable() {
    const PlayerManager* hero = GameManager::i ? GameManager::i->player : nullptr;
    // Training keeps the stick hidden, so it is brought back only when the hero did not start.
    if (!hero || !hero->playerTraining || !hero->playerTraining->isTraining) SetStickShown(true);
}

void UIEnterVipZone::SetStickShown(bool shown) {
    if (UIController::i && UIController::i->control) UIController::i->control->gameObject()->SetActive(shown);
}

void UIEnterVipZone::Close() {
    if (renderCam) renderCam->SetActive(false);
    gameObject()->SetActive(false);
}
