/*
 * Drives the training panel: the lesson's stat and price, the action buttons, the money gift, and
 * the two advert boosters. SetInfoButton receives the station's values and callbacks from its
 * caller and can run again after a change, so it replaces the old listeners each time. The
 * boosters are bound once and work through the static flags in PlayerTraining, while their
 * remaining time is kept here and counted down in Update. Advert answers hold the panel through a
 * Ref, because they can arrive after it is gone.
 */
#include "progression/UITrain.h"

#include <cmath>
#include <optional>

#include "combat/PlayerManager.h"
#include "combat/PlayerStats.h"
#include "core/GameManager.h"
#include "core/TutorialController.h"
#include "core/UIController.h"
#include "core/Util.h"
#include "core/data/DataController.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "progression/PlayerTraining.h"
#include "progression/TrainingZoneTrigger.h"
#include "progression/WeightItem.h"
#include "services/AdManager.h"

namespace {

constexpr const char* kAdsNotAvailable = "Ads not available";
constexpr float kGiftBase = 800.0f;
constexpr float kGiftGrowth = 1.025f;

struct KindLook {
    const char* label;
    const char* colour;
    int background;  // index into bgUpgrade
};

// The background index does not follow the order of the kinds: Magic uses 2 and Body uses 1.
KindLook LookOf(TypeTrainZone type) {
    switch (type) {
        case TypeTrainZone::Arms:
            return {"攻击：", "#CB5D06", 0};
        case TypeTrainZone::Magic:
            return {"伤害：", "#7B46BC", 2};
        case TypeTrainZone::Body:
            return {"血量：", "#2A750E", 1};
    }
    return {"", "#FFFFFF", 0};
}

// Points into the hero's own stats, so callers read it at once and do not keep it; null when there
// is no hero.
const BaseStats* HeroStats() {
    const PlayerManager* hero = GameManager::i ? GameManager::i->player : nullptr;
    return hero && hero->playerStats ? &hero->playerStats->baseStats : nullptr;
}

void SetActive(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// The offer's first child: its picture and label, hidden while the booster runs.
void ShowOfferFace(Button* offer, bool shown) {
    if (!offer || offer->transform()->childCount() == 0) return;
    offer->transform()->GetChild(0)->gameObject()->SetActive(shown);
}

// Clears first, because adding to the old listeners would make one tap run both the previous and
// the new action.
void Rebind(Button* button, std::function<void()> action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
}

}  // namespace

void UITrain::OnEnable() {
    // The booster handlers depend on no station, so one binding serves the panel for its whole
    // life.
    if (!boostersBound) {
        boostersBound = true;
        SetRVBoosterBtn();
    }
    SetWeightButton();
    // The panel shows the three stats itself; the head-up copy would say the same twice.
    if (UIController::i && UIController::i->stats) UIController::i->stats->SetActive(false);
}

void UITrain::OnDisable() {
    if (UIController::i && UIController::i->stats) UIController::i->stats->SetActive(true);
}

void UITrain::Update() {
    ProgressAutoTap();
    ProgressX2Income();
}

// A VIP station shows its clock in place of the weights; TrainingZoneTrigger::Update writes the
// clock's text. trainingZone has to be set before the panel is enabled, or the weight items are
// left unfilled.
void UITrain::SetWeightButton() {
    const bool vip = trainingZone && trainingZone->isVip;
    SetActive(weightsHolder, !vip);
    SetActive(goTimeCdVipZone, vip);
    if (!trainingZone) return;
    for (size_t id = 0; id < weightItems.size(); ++id)
        if (weightItems[id]) weightItems[id]->SetInfoWeight(trainingZone->type, static_cast<int>(id));
}

void UITrain::SetInfoButton(TypeTrainZone type, int level, const std::string& price,
                            std::function<void()> callback, std::function<void()> GoBack,
                            std::function<void()> speedUp) {
    const BaseStats* stats = HeroStats();
    const KindLook look = LookOf(type);
    double stat = 0;
    if (stats)
        stat = type == TypeTrainZone::Arms    ? stats->damageTotal
               : type == TypeTrainZone::Magic ? stats->magicDamageTotal
                                              : stats->hpMax;
    power = std::string(look.label) + Util::Convert(stat);
    if (upgradeBtn)
        if (auto* face = upgradeBtn->GetComponent<Image>()) face->SetSprite(bgUpgrade[look.background]);
    // A colour string that does not parse falls back to white.
    newColor = Color::ParseHtmlString(look.colour).value_or(Color::white());
    if (powerLesson) {
        powerLesson->text = power;
        powerLesson->color = newColor;
    }

    const int rows = DataController::i ? static_cast<int>(DataController::i->dataLevel.Arms.size()) : 0;
    // Levels count from zero: with 10 rows, level 8 still shows its price and level 9 shows MAX.
    // Without tables the row count is 0 and the label is MAX too.
    if (priceLesson) priceLesson->text = level + 1 < rows ? price : "MAX";
    if (stats) {
        if (attackStat) attackStat->text = Util::Convert(stats->damageTotal);
        if (powerStat) powerStat->text = Util::Convert(stats->magicDamageTotal);
        if (hpStat) hpStat->text = Util::Convert(stats->hpMax);
    }

    Rebind(upgradeBtn, [callback] {
        // The tutorial's wait for this tap ends first; the upgrade proceeds either way.
        if (TutorialController::isTutorial())
            if (ActionState* step = TutorialController::CurrentAction();
                step && step->waitTriggerToNextState) {
                // Lowered before the tutorial advances, so another tap on the same step does not
                // advance it twice.
                step->waitTriggerToNextState = false;
                TutorialController::NextStepInState(2);
            }
        if (callback) callback();
    });
    Rebind(backBtn, [GoBack] {
        // The interstitial is asked for and not waited on: leaving never hangs on an advert.
        if (AdManager::instance) AdManager::instance->ShowInter(nullptr, nullptr, "inter_back_train");
        if (GoBack) GoBack();
    });
    Rebind(speedUpBtn, [speedUp] {
        if (speedUp) speedUp();
    });

    // The gift is fixed when the panel is filled, in 32-bit arithmetic.
    const int average = PlayerStats::FindTBCLevel(PlayerStats::SavedAttribute());
    // Grows by 2.5% per level: 800 at level 0, 820 at level 1 and about 1024 at level 10.
    const float gift = std::pow(kGiftGrowth, static_cast<float>(average)) * kGiftBase;
    moneyGift = gift;
    if (rv_moneyText) rv_moneyText->text = Util::Convert(moneyGift);
    // The amount is copied into the handler, so the player gets the sum that was shown even if the
    // panel is refilled while the advert plays.
    Rebind(rv_money, [self = Ref<UITrain>(this), amount = moneyGift] {
        GlobalAudioPlayer::PlaySFX("Button");
        auto pay = [self, amount] {
            // Paid even if the panel is gone by then; the icon then starts mid-screen.
            std::optional<Vector3> from;
            Transform* panel = self ? self->transform() : nullptr;
            if (self && self->rv_money) from = self->rv_money->transform()->position();
            GameManager::UpdateMoney(amount, from, false, panel, 1);
        };
        auto fail = [] { UIController::Notify(kAdsNotAvailable); };
        if (AdManager::instance)
            AdManager::instance->ShowReward(pay, fail, "rv_money");
        else
            fail();
    });
}

void UITrain::SetRVBoosterBtn() {
    // Advert callbacks may outlive the panel (the advert facade survives the world).
    Ref<UITrain> self(this);
    Rebind(rv_autoTap, [self] {
        GlobalAudioPlayer::PlaySFX("Button");
        // A running booster asks for no further advert, so its time is neither extended nor
        // restarted.
        if (PlayerTraining::isAutoTap) return;
        auto grant = [self] {
            PlayerTraining::isAutoTap = true;
            // The flag is static and is set even if the panel is gone; the time belongs to the
            // panel and needs it alive.
            if (self) self->timeAutoTap = GameManager::i ? GameManager::i->timeAutoTap : 0.0f;
        };
        auto fail = [] { UIController::Notify(kAdsNotAvailable); };
        if (AdManager::instance)
            AdManager::instance->ShowReward(grant, fail, "rv_autoTap");
        else
            fail();
    });
    Rebind(rv_X2Income, [self] {
        if (PlayerTraining::isX2Income) return;
        GlobalAudioPlayer::PlaySFX("Button");
        auto grant = [self] {
            PlayerTraining::isX2Income = true;
            if (self) self->timeX2Income = GameManager::i ? GameManager::i->timeX2Income : 0.0f;
        };
        auto fail = [] { UIController::Notify(kAdsNotAvailable); };
        if (AdManager::instance)
            AdManager::instance->ShowReward(grant, fail, "rv_x2Income");
        else
            fail();
    });
}

// Runs one frame of a booster. While the flag is up, the cover drains and the offer's face is
// hidden; once it is down, the offer is shown again. Both flag and timeLeft are references, so the
// changes land in the caller's variables.
void UITrain::ProgressBooster(bool& flag, float& timeLeft, float duration, Button* offer, Image* cover,
                              GameObject* indicator) {
    if (flag) {
        if (cover) cover->gameObject()->SetActive(true);
        SetActive(indicator, true);
        ShowOfferFace(offer, false);
        // The frame that takes timeLeft to zero or below leaves the flag up; the next frame lowers
        // it, and the one after that restores the offer.
        if (timeLeft > 0.0f)
            timeLeft -= Time::deltaTime();
        else
            flag = false;
        // With 45 s left of 60 the cover is filled to 0.75; a zero duration gives 0 instead of a
        // division by zero.
        if (cover) cover->SetFillAmount(duration > 0.0f ? timeLeft / duration : 0.0f);
    } else {
        if (cover) cover->gameObject()->SetActive(false);
        SetActive(indicator, false);
        ShowOfferFace(offer, true);
    }
}

void UITrain::ProgressAutoTap() {
    // Passes the static flag itself, so its end here also ends the booster for PlayerTraining.
    ProgressBooster(PlayerTraining::isAutoTap, timeAutoTap,
                    GameManager::i ? GameManager::i->timeAutoTap : 0.0f, rv_autoTap, rv_autoTapDisable,
                    AutoTap);
}

void UITrain::ProgressX2Income() {
    // This booster has no separate indicator, and SetActive skips a null object.
    ProgressBooster(PlayerTraining::isX2Income, timeX2Income,
                    GameManager::i ? GameManager::i->timeX2Income : 0.0f, rv_X2Income, rv_X2IncomeDisable,
                    nullptr);
}

// Makes the stat that belongs to the kind swell to 1.2 and settle back within 0.4 s.
void UITrain::PulseStat(TypeTrainZone type) {
    Text* stat = type == TypeTrainZone::Arms ? attackStat : type == TypeTrainZone::Magic ? powerStat : hpStat;
    if (!stat) return;
    // Scales the parent frame so that whatever sits beside the number moves with it; a text
    // without a parent is scaled itself.
    Transform* frame = stat->transform()->parent() ? stat->transform()->parent() : stat->transform();
    Tween::Kill(frame);
    // A pulse cut short can leave the frame enlarged, so the scale is put back to 1 before the
    // next one starts.
    frame->SetLocalScale(Vector3::one());
    Sequence pulse = Sequence::Create(this);
    pulse.Append(Tween::ToScale(frame, 1.2f, 0.2f).SetEase(Ease::OutBack));
    pulse.Append(Tween::ToScale(frame, 1.0f, 0.2f).SetEase(Ease::OutBack));
}
