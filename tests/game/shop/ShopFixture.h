#pragma once
// The real game with the shop: tiles read as the player sees them (the action button's picture, the
// labels shown), taps on the tiles' buttons, the hero's saved look and the equipped pet.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "combat/PlayerManager.h"
#include "combat/PlayerStats.h"
#include "core/GameManager.h"
#include "core/TypeItem.h"
#include "core/UIController.h"
#include "meta/shop/ItemShop.h"
#include "meta/shop/UiShop.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "tests/harness/GameHarness.h"

class ShopFixture : public ::testing::Test {
protected:
    static constexpr const char* kShop = "MainCanvas/MainUI/UiShop";

    void SetUp() override { Boot(); }

    void Boot() {
        game->Step(5.5f);
        game->world().MakeCurrent();
        hero = GameManager::i ? GameManager::i->player : nullptr;
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(UIController::i, nullptr);
        ASSERT_NE(UIController::i->uiShop, nullptr) << "the shop panel is registered";
        shop = UIController::i->uiShop->GetComponent<UiShop>();
        ASSERT_NE(shop, nullptr);
    }
    void Relaunch() {
        game->Restart();
        Boot();
    }

    void Open(TypeItem kind = TypeItem::Hair) {
        UIController::i->uiShop->SetActive(true);
        if (UiShop::TabOf(kind) != 0) shop->ChangeTab(UiShop::TabOf(kind));
        game->StepFrames(2);
    }
    void Close() {
        shop->Close();
        game->StepFrames(2);
    }

    static std::string TilePath(TypeItem kind, int id) {
        const std::string name(ToString(kind));
        return std::string(kShop) + "/Tab" + name + "/Content/" + name + std::to_string(id);
    }
    ItemShop* Tile(TypeItem kind, int id) {
        GameObject* go = game->world().Find(TilePath(kind, id));
        return go ? go->GetComponent<ItemShop>() : nullptr;
    }
    // The picture on the tile's action button (ItemShop::Status).
    int Picture(TypeItem kind, int id) {
        ItemShop* tile = Tile(kind, id);
        return tile ? tile->status() : -99;
    }
    bool Shown(const GameObject* label) const { return label && label->activeInHierarchy(); }
    bool PriceShown(TypeItem kind, int id) {
        ItemShop* tile = Tile(kind, id);
        return tile && Shown(tile->priceText->gameObject());
    }
    std::string Price(TypeItem kind, int id) {
        ItemShop* tile = Tile(kind, id);
        return tile ? tile->priceText->text : std::string();
    }
    bool AdvertShown(TypeItem kind, int id) {
        ItemShop* tile = Tile(kind, id);
        return tile && Shown(tile->adsText);
    }
    bool SelectShown(TypeItem kind, int id) {
        ItemShop* tile = Tile(kind, id);
        return tile && Shown(tile->sellectText);
    }
    // Scrolls the kind's grid so that the tile's row is in view, as a player would before tapping.
    void Reveal(TypeItem kind, int id) {
        GameObject* tab = game->world().Find(std::string(kShop) + "/Tab" + std::string(ToString(kind)));
        ItemShop* tile = Tile(kind, id);
        ScrollRect* scroll = tab ? tab->GetComponent<ScrollRect>() : nullptr;
        if (!scroll || !tile) return;
        UISystem::Of(game->world())->Layout();
        const RectTransform* view = tab->GetComponent<RectTransform>();
        const Rect seen = view->WorldRect(), card = tile->GetComponent<RectTransform>()->WorldRect();
        const float perUnit = seen.height / view->sizeDelta().y;    // screen units per canvas unit
        const float below = (seen.yMax() - card.yMax()) / perUnit;  // how far the card's top is down
        scroll->SetScrollOffset(
            std::clamp(scroll->scrollOffset() + below - 10.0f, 0.0f, scroll->MaxScrollOffset()));
        scroll->StopMovement();
        UISystem::Of(game->world())->Layout();
    }
    bool TapBuy(TypeItem kind, int id) {
        Reveal(kind, id);
        return game->Tap(TilePath(kind, id) + "/BuyBtn");
    }
    bool TapItem(TypeItem kind, int id) {
        Reveal(kind, id);
        return game->Tap(TilePath(kind, id) + "/ItemBtn");
    }

    // Balances set the way a payment would, so that the shop hears of it.
    static void SetBalances(double money, double gems, int shards) {
        GameManager::UpdateMoney(money - GameManager::money());
        GameManager::UpdateGems(gems - GameManager::gems());
        GameManager::UpdateShards(shards - GameManager::shards());
    }

    std::unique_ptr<GameHarness> game = std::make_unique<GameHarness>();
    PlayerManager* hero = nullptr;
    UiShop* shop = nullptr;
};
