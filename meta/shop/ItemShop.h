#pragma once
// One shop tile: an item of a kind, its price or owned / equipped state on the action button, a tap on
// the icon to preview it (and equip it when owned), a tap on the button to buy or equip. Equipping posts
// OnBuyItem; the hero's dresser, combat and pet follower react, the tile never changes the hero itself.
#include <cstdint>
#include <functional>

#include "core/MessageBuyItem.h"
#include "core/TypeItem.h"
#include "core/data/ShopInfo.h"
#include "platform/runtime/Component.h"

class Button;
class Image;
class Text;
class UiShop;

class ItemShop : public Component {
public:
    // Pictures of the action button (UiShop::ic_statusBtn).
    enum Status : int { kPayOther = 0, kPayMoney = 1, kOwned = 2, kEquipped = 3, kCannotAfford = 4 };

    UiShop* uiShop = nullptr;
    TypeItem type = TypeItem::Hair;
    int32_t id = 0;
    Image* ic_item = nullptr;
    Button* testBtn = nullptr;
    Button* buyBtn = nullptr;
    GameObject* adsText = nullptr;
    Text* priceText = nullptr;
    Image* ic_price = nullptr;
    GameObject* sellectText = nullptr;
    GameObject* sellectedText = nullptr;
    ShopInfo shopInfo;
    Text* bonusHpText = nullptr;
    // Shown while the item is not owned (a padlock over the icon).
    GameObject* lockBadge = nullptr;
    std::function<void()> actionTest;

    bool isUnlocked() const;
    void isUnlocked(bool owned) const;
    bool isUsing() const;
    // Stores this tile's id as the equipped one of its kind, whatever is passed.
    void isUsing(bool) const;

    // The picture the action button shows now (kPayOther ... kCannotAfford); -1 before the first refresh.
    int status() const { return currentStatus; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void CheckStatusButton();
    void CheckStatusButton(const MessageBuyItem& message);
    void UnlockItem();
    void OnTapItem();
    void OnTapBuy();

private:
    void LockedDisplay();
    // A burst of light about the preview when an item becomes the player's.
    void Celebrate() const;
    void HideLabels();
    void SetStatus(int picture);
    // False (logged) for a kind the shop does not sell.
    bool SoldKind() const;
    bool looked = false;
    bool hasRow = false;
    int currentStatus = -1;
};
