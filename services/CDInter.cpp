/*
 * Runs the visible wait before the automatic interstitial. OnEnable starts two clocks: temp, which
 * only feeds the text, and the fill tween, whose completion alone leads to the advert request. The
 * panel then deactivates itself, and AdManager decides when it is shown again.
 */
#include "services/CDInter.h"

#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "core/LessonLevels.h"
#include "core/PrefInt.h"
#include "core/SavedKeys.h"
#include "core/UIController.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITween.h"
#include "services/AdManager.h"

int CDInter::HeroLevel() {
    // The saved levels are the hero's record (it is refreshed from them after every lesson), and they
    // are there before the hero is.
    return LessonLevels::Mean(LessonLevels::Saved());
}

double CDInter::RewardMoney() {
    // Level 0 pays 80 and level 10 pays about 102.4, as 1.025^10 is roughly 1.28.
    return kBaseReward * std::pow(1.025f, static_cast<float>(HeroLevel()));
}

void CDInter::Awake() {
    Transform* t = transform();
    if (!fill && t->childCount() > 0) fill = t->GetChild(0)->GetComponent<Image>();
    if (!CDText && t->childCount() > 1) CDText = t->GetChild(1)->GetComponent<Text>();
    if (!fill || !CDText)
        Log::Error("[ads] countdown panel '{}' lacks its fill (first child) or text (second child)", name());
}

void CDInter::OnEnable() {
    temp = kSeconds;
    Log::Debug("Heslo");
    RefreshText();
    fillTween.Kill();
    // Without a fill there is no tween, so OnFillEmpty is never reached and no advert is
    // requested.
    if (!fill) return;
    fill->SetFillAmount(1.0f);
    fillTween = UITween::ToFillAmount(fill, 0.0f, kSeconds).SetEase(Ease::Linear).OnComplete([this] {
        OnFillEmpty();
    });
}

void CDInter::Update() {
    temp -= Time::deltaTime();
    RefreshText();
}

void CDInter::RefreshText() {
    if (!CDText) return;
    // Truncation shows 5s as soon as 6 has dropped to 5.98, and 0s through the last second.
    int whole = static_cast<int>(std::trunc(temp));
    CDText->text = std::to_string(whole) + "s";
}

void CDInter::OnFillEmpty() {
    if (AdManager::instance) {
        // The completion callback captures nothing from the panel, which is already hidden by the
        // time an advert closes. The empty failure callback is allowed because MakeChains tests
        // it; a failed advert pays nothing.
        AdManager::instance->ShowInter(
            [] {
                Transform* parent = UIController::i && UIController::i->MainUI
                                        ? UIController::i->MainUI->transform()
                                        : nullptr;
                GameManager::UpdateMoney(RewardMoney(), std::nullopt, false, parent);
            },
            nullptr, "");
    }
    gameObject()->SetActive(false);
}

void CDInter::OnDisable() {
    // The tween's callback holds a bare this, so it must not outlive the panel's active time.
    fillTween.Kill();
}
