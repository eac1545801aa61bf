/*
 * Keeps one weight row in step with ownership, equipment and money, which it reads afresh from
 * TrainingWeights and GameManager instead of caching. SetInfoWeight binds the row to a kind and
 * id, loads its data and sets the first state. Money and purchase events then rerun
 * CheckStatusButton while the row is enabled. Press either equips, refuses, starts an advert or
 * pays, and both ways of buying end in UnlockWeight, which announces the change to the other rows
 * and to the station.
 */
#include "progression/WeightItem.h"

#include <fmt/format.h>

#include "core/EventDispatcher.h"
#include "core/EventDispatcherExtension.h"
#include "core/GameManager.h"
#include "core/UIController.h"
#include "core/Util.h"
#include "core/data/DataController.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "progression/TrainingWeights.h"
#include "progression/TrainingZoneTrigger.h"
#include "progression/UITrain.h"
#include "services/AdManager.h"

namespace {

// The values index UITrain::spriteStatus, so their order must match the order of the sprites
// there.
enum Status { Locked = 0, Buyable = 1, Owned = 2, Equipped = 3 };

// Said when a weight is pressed before the one below it is owned.
constexpr const char* kBuyInOrder = "请先解锁上一个重量";

void SetActive(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

bool WeightItem::isUnlocked() const {
    return TrainingWeights::IsUnlocked(type, id);
}

// Passing false does nothing: a weight that is owned cannot be locked again through this setter.
void WeightItem::isUnlocked(bool value) const {
    if (value) TrainingWeights::Unlock(type, id);
}

bool WeightItem::isUsing() const {
    return TrainingWeights::Equipped(type) == id;
}

// Passing false is ignored. One id is equipped per kind, so equipping another weight is what
// releases this one.
void WeightItem::isUsing(bool value) const {
    if (value) TrainingWeights::Equip(type, id);
}

// Weight 3 needs weight 2 owned. Weight 0 has no predecessor and is never for sale. Ownership of
// this row itself is not checked, so callers test isUnlocked first.
bool WeightItem::isAvailableToBuy() const {
    return id > 0 && TrainingWeights::IsUnlocked(type, id - 1);
}

void WeightItem::OnEnable() {
    // The flag keeps a repeated enable from registering the same callbacks twice.
    if (listening) return;
    listening = true;
    auto& bus = Observer::EventDispatcher::Instance();
    bus.RegisterListener(EventID::OnChangeMoney,
                         Observer::EventCallback::Bind<&WeightItem::CheckStatusButton>(this));
    bus.RegisterListener(EventID::OnBuyWeight,
                         Observer::EventCallback::Bind<&WeightItem::CheckStatusButton>(this));
}

void WeightItem::OnDisable() {
    if (!listening) return;
    listening = false;
    // The row can be disabled when the dispatcher no longer exists, and then there is nothing to
    // unregister from.
    if (!Observer::EventDispatcher::HasInstance()) return;
    auto& bus = Observer::EventDispatcher::Instance();
    bus.RemoveListener(EventID::OnChangeMoney,
                       Observer::EventCallback::Bind<&WeightItem::CheckStatusButton>(this));
    bus.RemoveListener(EventID::OnBuyWeight,
                       Observer::EventCallback::Bind<&WeightItem::CheckStatusButton>(this));
}

void WeightItem::TurnAllOff() {
    // The bonus label is switched on here, not off, because it belongs to all four states.
    if (multiplierMoney) multiplierMoney->gameObject()->SetActive(true);
    SetActive(goLockText, false);
    SetActive(goPriceText, false);
    SetActive(goRewardVideoText, false);
    SetActive(goOwnedText, false);
    SetActive(goEquipedText, false);
}

void WeightItem::GetInfo() {
    // Valid ids run from 0 to the kind's total minus one; anything else is logged and never
    // reaches the lookup.
    if (!DataController::i || id < 0 || id >= DataController::i->GetTotalWeight(type)) {
        Log::Error("[training] weights.json has no {} weight {}; its row stays empty", ToString(type), id);
        return;
    }
    weightInfo = DataController::i->GetWeightInfo(type, id);
    if (icWeightItem) {
        icWeightItem->SetSprite(weightInfo.ic_weight);
        icWeightItem->SetNativeSize();
    }
    price = weightInfo.price;
    multiplier = weightInfo.bonusMoney;
    // A bonusMoney of 2 is shown as 20 percent.
    if (multiplierMoney) multiplierMoney->text = fmt::format("+{}%", weightInfo.bonusMoney * 10.0f);
}

void WeightItem::SetInfoWeight(TypeTrainZone kind, int weightId) {
    type = kind;
    id = weightId;
    TurnAllOff();
    GetInfo();
    if (btn) {
        // Rows are set up again for other kinds, so the old listener goes first; otherwise one
        // click would call Press several times.
        btn->onClick.RemoveAllListeners();
        btn->onClick.AddListener([this] { Press(); });
    }
    // The first weight is free: setting up its row grants it, which also makes weight 1 buyable.
    // Only the owned and equipped looks are possible here.
    if (id == 0) {
        isUnlocked(true);
        if (icWeightItem) icWeightItem->gameObject()->SetActive(true);
        if (isUsing()) {
            SetBackground(Equipped);
            SetActive(goEquipedText, true);
        } else {
            SetBackground(Owned);
            SetActive(goOwnedText, true);
        }
        return;
    }
    CheckStatusButton();
}

void WeightItem::CheckStatusButton() {
    TurnAllOff();
    const bool owned = isUnlocked();
    if (owned) {
        // The picture shows on owned rows too: the same row may have been locked for another kind.
        if (icWeightItem) icWeightItem->gameObject()->SetActive(true);
        SetBackground(Owned);
        SetActive(goOwnedText, true);
    } else if (isAvailableToBuy()) {
        if (icWeightItem) icWeightItem->gameObject()->SetActive(true);
        SetBackground(Buyable);
        // The comparison is strict: with a price of 800, money of 800 shows the price and 799
        // shows the advert label.
        if (GameManager::money() < price) {
            SetActive(goRewardVideoText, true);
        } else {
            SetActive(goPriceText, true);
            if (goPriceText)
                if (Text* text = goPriceText->GetComponentInChildren<Text>())
                    text->text = Util::Convert(price);
        }
    } else {
        if (icWeightItem) icWeightItem->gameObject()->SetActive(false);
        SetBackground(Locked);
        SetActive(goLockText, true);
    }
    // Equipped is a refinement of owned, so it replaces the background and label chosen above.
    if (owned && isUsing()) {
        SetBackground(Equipped);
        SetActive(goOwnedText, false);
        SetActive(goEquipedText, true);
    }
}

void WeightItem::Press() {
    GlobalAudioPlayer::PlaySFX("Button");
    TrainingZoneTrigger* zone = uITrain ? uITrain->trainingZone : nullptr;
    if (isUnlocked()) {
        if (isUsing()) return;
        isUsing(true);
        // Posted after the new id is stored, because the listening rows read that id; the row
        // equipped before falls back to owned.
        Observer::PostEvent(this, EventID::OnBuyWeight);
        if (zone) zone->ChangeWeight(id);
        return;
    }
    if (!isAvailableToBuy()) {
        UIController::Notify(kBuyInOrder);
        return;
    }
    // Money is compared again at the press, by the same rule that chose the label, so the label
    // and the action agree.
    if (GameManager::money() < price) {
        const std::string placement = fmt::format("rv_BuyWeight{}{}", ToString(type), id);
        auto fail = [] { UIController::Notify("Ads not available"); };
        // The reward arrives later, when the row may be gone, so the callback holds a Ref and
        // tests it. Without an ad manager the player gets the same notice as for a failed advert.
        if (AdManager::instance)
            AdManager::instance->ShowReward(
                [row = Ref<WeightItem>(this)] {
                    if (row) row->UnlockWeight();
                },
                fail, placement);
        else
            fail();
        return;
    }
    GlobalAudioPlayer::PlaySFX("BuyingStuff");
    GameManager::UpdateMoney(-price, std::nullopt, false, nullptr, 1);
    UnlockWeight();
}

// Shared end of the paid and the rewarded purchase; it takes no money itself. Both flags are set
// before the event so that listeners see the final state.
void WeightItem::UnlockWeight() {
    isUnlocked(true);
    isUsing(true);
    Observer::PostEvent(this, EventID::OnBuyWeight);
    TrainingZoneTrigger* zone = uITrain ? uITrain->trainingZone : nullptr;
    if (zone) zone->ChangeWeight(id);
}

void WeightItem::SetBackground(int status) {
    if (!bgWeightItem || !uITrain) return;
    bgWeightItem->SetSprite(uITrain->spriteStatus[static_cast<size_t>(status)]);
}
