/*
 * Runs one shop tile: it shows whether the item is locked, owned or equipped, previews it, and
 * takes payment for it. OnEnable loads the tile's shop row and picks the first display; afterwards
 * money and purchase events lead back to CheckStatusButton. Both the tile tap and the buy button
 * end in UnlockItem, which records ownership, equips the item and posts OnBuyItem, and that event
 * refreshes the other tiles of the same kind. Ownership and the equipped id live in ShopItemState,
 * not in the tile.
 */
#include "meta/shop/ItemShop.h"

#include <fmt/format.h>
#include <string>

#include "core/EventDispatcher.h"
#include "core/EventDispatcherExtension.h"
#include "core/GameManager.h"
#include "core/UIController.h"
#include "core/Util.h"
#include "core/data/DataController.h"
#include "meta/pets/PetShopManager.h"
#include "meta/shop/ShopCharacterManager.h"
#include "meta/shop/ShopItemState.h"
#include "meta/shop/UiShop.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "presentation/effects/EffectManager.h"
#include "services/AdManager.h"
#include "services/AnalyticManager.h"

namespace {

void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// The pet bonus as the tile shows it: "+ " and the percentage, 0.1 reading "+ 10%". Six significant
// digits, so that 0.15 reads 15 rather than the float product's 15.000001.
std::string BonusText(float hpBonus) {
    return "+ " + fmt::format("{:.6g}", hpBonus * 100.0f) + "%";
}

}  // namespace

bool ItemShop::isUnlocked() const {
    return ShopItemState::IsUnlocked(type, id);
}

// Works one way only: false leaves the saved state as it is.
void ItemShop::isUnlocked(bool owned) const {
    if (owned) ShopItemState::Unlock(type, id);
}

bool ItemShop::isUsing() const {
    return ShopItemState::UsingId(type) == id;
}

// The argument is not read; any call equips this tile's item in place of the one in use for its
// kind.
void ItemShop::isUsing(bool) const {
    ShopItemState::SetUsing(type, id);
}

// Start and OnEnable both ask this first, so a tile of another kind gets neither button actions
// nor listeners.
bool ItemShop::SoldKind() const {
    switch (type) {
        case TypeItem::Hair:
        case TypeItem::Skins:
        case TypeItem::Skills:
        case TypeItem::Pets:
            return true;
        default:
            Log::Error("[shop] tile '{}': item kind {} is not implemented", name(), static_cast<int>(type));
            return false;
    }
}

void ItemShop::Awake() {
    if (!uiShop) uiShop = world()->FindObjectOfType<UiShop>(true);
}

void ItemShop::Start() {
    if (!SoldKind()) return;
    // The preview action is chosen once.
    Ref<ItemShop> self(this);
    // The actions hold a Ref rather than a bare pointer and test it on every call, as they can be
    // run after the tile has been destroyed. Each link to the preview stage is tested too, so a
    // shop without one simply shows no preview.
    switch (type) {
        case TypeItem::Hair:
            actionTest = [self] {
                if (self && self->uiShop && self->uiShop->shopCharacterManager)
                    self->uiShop->shopCharacterManager->TestHair(self->id);
            };
            break;
        case TypeItem::Skins:
            // One skin id dresses both halves of the body.
            actionTest = [self] {
                if (!self || !self->uiShop || !self->uiShop->shopCharacterManager) return;
                self->uiShop->shopCharacterManager->TestShirt(self->id);
                self->uiShop->shopCharacterManager->TestPants(self->id);
            };
            break;
        case TypeItem::Skills:
            actionTest = [self] {
                if (self && self->uiShop && self->uiShop->shopCharacterManager)
                    self->uiShop->shopCharacterManager->TestSkill(self->id);
            };
            break;
        case TypeItem::Pets:
            actionTest = [self] {
                if (self && self->uiShop && self->uiShop->shopCharacterManager &&
                    self->uiShop->shopCharacterManager->petShopManager)
                    self->uiShop->shopCharacterManager->petShopManager->TestPet(self->id);
            };
            break;
        default:
            break;
    }
    if (testBtn)
        testBtn->onClick.SetListener([self] {
            if (self) self->OnTapItem();
        });
    if (buyBtn)
        buyBtn->onClick.SetListener([self] {
            if (self) self->OnTapBuy();
        });
}

void ItemShop::OnEnable() {
    if (!SoldKind()) return;
    // Listening starts before the row is looked up, so a tile without a row receives events as
    // well; hasRow makes CheckStatusButton ignore them.
    auto& bus = Observer::EventDispatcher::Instance();
    // The cast selects the overload without arguments, since the name alone is ambiguous.
    // OnDisable has to repeat the same casts to remove the same callbacks.
    bus.RegisterListener(
        EventID::OnChangeMoney,
        Observer::EventCallback::Bind<static_cast<void (ItemShop::*)()>(&ItemShop::CheckStatusButton)>(this));
    bus.RegisterListener(EventID::OnBuyItem,
                         Observer::EventCallback::Bind<static_cast<void (ItemShop::*)(const MessageBuyItem&)>(
                             &ItemShop::CheckStatusButton)>(this));
    HideLabels();
    // A row is found only when DataController::i exists, which is why the pet lookup further down
    // uses it unchecked.
    const ShopInfo* row = DataController::TablesLoaded() && DataController::i
                              ? DataController::i->shopData.Find(type, id)
                              : nullptr;
    hasRow = row != nullptr;
    if (!row) {
        Log::Error("[shop] tile '{}': {} {} is not a row of shop.json", name(), ToString(type), id);
        if (buyBtn) buyBtn->gameObject()->SetActive(false);
        return;
    }
    // A copy, from which the display and the payment both take their prices until the tile is next
    // enabled.
    shopInfo = *row;
    if (ic_item && !shopInfo.ic_item.empty()) {
        ic_item->SetSprite(shopInfo.ic_item);
        ic_item->preserveAspect = true;
    }
    if (bonusHpText) {
        if (type == TypeItem::Pets) {
            const auto& pets = DataController::i->pet.pets;
            const float bonus = id >= 0 && id < static_cast<int>(pets.size()) ? pets[id].hpBonus : 0.0f;
            bonusHpText->text = BonusText(bonus);
        } else if (Transform* parent = bonusHpText->transform()->parent()) {
            // Other kinds have no bonus, so the label is hidden together with the object that
            // holds it.
            parent->gameObject()->SetActive(false);
        }
    }
    // A free item is recorded as owned as soon as its tile appears, without the sound, effect,
    // analytics or event of a purchase. Its display is settled here, so the price logic is
    // skipped.
    if (ShopItemState::IsFree(type, id)) {
        isUnlocked(true);
        HideLabels();
        SetStatus(kOwned);
        Show(sellectText, true);
        if (isUsing()) {
            SetStatus(kEquipped);
            Show(sellectText, false);
        }
        Show(lockBadge, false);
        return;
    }
    CheckStatusButton();
}

void ItemShop::OnDisable() {
    if (!Observer::EventDispatcher::HasInstance()) return;
    auto& bus = Observer::EventDispatcher::Instance();
    bus.RemoveListener(
        EventID::OnChangeMoney,
        Observer::EventCallback::Bind<static_cast<void (ItemShop::*)()>(&ItemShop::CheckStatusButton)>(this));
    bus.RemoveListener(EventID::OnBuyItem,
                       Observer::EventCallback::Bind<static_cast<void (ItemShop::*)(const MessageBuyItem&)>(
                           &ItemShop::CheckStatusButton)>(this));
}

// Called before each display is built, so that a label from the previous state cannot remain next
// to the new one.
void ItemShop::HideLabels() {
    Show(adsText, false);
    if (priceText) priceText->gameObject()->SetActive(false);
    Show(sellectText, false);
    Show(sellectedText, false);
}

// The value is also the index into the shop's button pictures, so it must be one of the status
// constants. It is kept in currentStatus even when there is no button to paint.
void ItemShop::SetStatus(int picture) {
    currentStatus = picture;
    if (!buyBtn || !uiShop) return;
    if (auto* image = buyBtn->GetComponent<Image>()) image->SetSprite(uiShop->ic_statusBtn[picture]);
}

void ItemShop::CheckStatusButton(const MessageBuyItem& message) {
    // Buying or equipping a hair cannot change a pet tile. Within one kind every tile must react,
    // because the one equipped until now has to lose its mark.
    if (message.type != type) return;
    CheckStatusButton();
}

void ItemShop::CheckStatusButton() {
    if (!hasRow) return;
    if (ShopItemState::IsOwned(type, id)) {
        HideLabels();
        SetStatus(kOwned);
        Show(sellectText, true);
        Show(lockBadge, false);
    } else {
        LockedDisplay();
        Show(lockBadge, true);
    }
    // Checked last because it overrides the owned display: an equipped item replaces the labels
    // and picture set just above.
    if (isUsing()) {
        HideLabels();
        SetStatus(kEquipped);
    }
}

// The order gems, shards, coins, advert must match OnTapBuy, or the tile would offer one payment
// and take another. The first currency flag that is set decides alone: an item sold for gems shows
// as unaffordable when gems are short, even if there are coins enough.
void ItemShop::LockedDisplay() {
    HideLabels();
    // Icon 0 is coins, 1 gems and 2 shards, the order of the shop's ic_price pictures.
    auto price = [this](int icon, std::string amount) {
        if (ic_price && uiShop) ic_price->SetSprite(uiShop->ic_price[icon]);
        if (priceText) {
            priceText->text = std::move(amount);
            priceText->gameObject()->SetActive(true);
        }
    };
    if (shopInfo.canBuyWithGem) {
        price(1, Util::Convert(shopInfo.gemPrice));
        SetStatus(GameManager::gems() >= shopInfo.gemPrice ? kPayOther : kCannotAfford);
    } else if (shopInfo.canUnlockWithShard) {
        price(2, Util::Convert(static_cast<double>(shopInfo.shardsRequired)));
        SetStatus(GameManager::shards() >= shopInfo.shardsRequired ? kPayOther : kCannotAfford);
    } else if (GameManager::money() >= shopInfo.coinPrice) {
        price(0, Util::Convert(shopInfo.coinPrice));
        // At a coin price of 500, a balance of 500 shows the price; a balance of 300 falls through
        // to the advert offer if the item allows one, and otherwise to the unaffordable picture.
        SetStatus(kPayMoney);
    } else if (shopInfo.canBuyWithAds) {
        if (ic_price && uiShop) ic_price->SetSprite(uiShop->ic_price[0]);
        SetStatus(kPayOther);
        Show(adsText, true);
    } else {
        // Only the icon is set; the amount stays hidden from HideLabels.
        if (ic_price && uiShop) ic_price->SetSprite(uiShop->ic_price[0]);
        SetStatus(kCannotAfford);
    }
}

// Tapping the tile previews any item, and equips it as well if it is already owned. It never
// spends anything.
void ItemShop::OnTapItem() {
    GlobalAudioPlayer::PlaySFX("Button");
    if (actionTest) actionTest();
    if (ShopItemState::IsOwned(type, id)) UnlockItem();
}

void ItemShop::OnTapBuy() {
    GlobalAudioPlayer::PlaySFX("Button");
    if (!hasRow) return;
    // An owned item leaves here, so the payment branches below cannot charge for it a second time.
    if (ShopItemState::IsOwned(type, id)) {
        if (!isUsing()) UnlockItem();
        return;
    }
    // The balance is read again here: it may have dropped since the tile last refreshed.
    if (shopInfo.canBuyWithGem) {
        if (GameManager::gems() >= shopInfo.gemPrice) {
            GameManager::UpdateGems(-shopInfo.gemPrice);
            UnlockItem();
        } else {
            UIController::Notify("没有足够钻石");
        }
        // Returns even when the gems were short, so there is no falling back to shards, coins or
        // an advert.
        return;
    }
    if (shopInfo.canUnlockWithShard) {
        if (GameManager::shards() >= shopInfo.shardsRequired) {
            GameManager::UpdateShards(-shopInfo.shardsRequired);
            UnlockItem();
        } else {
            UIController::Notify("没有足够碎片");
        }
        return;
    }
    // Coins come first: the advert is offered only to a player who cannot pay the price.
    if (GameManager::money() >= shopInfo.coinPrice) {
        GameManager::UpdateMoney(-shopInfo.coinPrice);
        UnlockItem();
    } else if (shopInfo.canBuyWithAds) {
        if (!AdManager::instance) return;
        Ref<ItemShop> self(this);
        // The reward arrives later, when the tile may no longer exist, hence the Ref. Only the
        // first callback unlocks; the other just tells the player.
        AdManager::instance->ShowReward(
            [self] {
                if (self) self->UnlockItem();
            },
            [] { UIController::Notify("Ads not available"); },
            "rv_BuyItemShop" + std::string(ToString(type)) + std::to_string(id));
    } else {
        UIController::Notify("没有足够硬币");
    }
}

void ItemShop::Celebrate() const {
    EffectManager* effects = EffectManager::i();
    ShopCharacterManager* preview = uiShop ? uiShop->shopCharacterManager : nullptr;
    // The effect is decoration, so a missing piece skips it and the purchase goes on.
    if (!effects || !preview || !preview->camHolder) return;
    effects->PlayEffect("ArmUp", preview->camHolder->position(), preview->camHolder);
}

// Neither checks nor charges a price, so callers must have settled payment or ownership first. For
// an item that is already unlocked the first block is skipped and the call only equips it.
void ItemShop::UnlockItem() {
    if (!ShopItemState::IsUnlocked(type, id)) {
        GlobalAudioPlayer::PlaySFX("BuyingStuff");
        isUnlocked(true);
        Celebrate();
        if (AnalyticManager::i)
            AnalyticManager::i->LogEventContent("shop_" + std::string(ToString(type)) + std::to_string(id));
    }
    isUsing(true);
    if (actionTest) actionTest();
    // Posted last, because the tiles that listen read the unlocked and equipped state again and
    // must find it saved. For pets the same event makes PetManager swap the hero's follower.
    Observer::PostEvent(this, EventID::OnBuyItem, MessageBuyItem{type, id});
}
