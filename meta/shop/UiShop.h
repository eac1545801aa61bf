#pragma once
// The shop: a full-screen panel over the preview stage, one tab per item kind (hair, skins, skills, pets;
// tab 3 is the pets tab, where the pet preview stands in for the hero model). While it is open the hub's
// training panel, top bar, level bar, main light and main camera are off and the stage's own camera shows
// the preview. Currencies are shown in the panel, since the top bar is hidden.
#include <array>
#include <string_view>
#include <vector>

#include "core/TypeItem.h"
#include "platform/render/Sprite.h"
#include "platform/runtime/Component.h"

class Button;
class ShopCharacterManager;
class Text;

class UiShop : public Component {
public:
    static constexpr int kPetsTab = 3;

    // 0 = pay with gems or shards or watch an advert, 1 = pay with money, 2 = owned (select),
    // 3 = equipped, 4 = cannot afford.
    std::array<SpritePtr, 5> ic_statusBtn;
    Button* closeBtn = nullptr;
    std::vector<Button*> tabNavigator;
    std::vector<GameObject*> tabItem;  // parallel to tabNavigator
    // 0 money, 1 gems, 2 shards.
    std::array<SpritePtr, 3> ic_price;
    ShopCharacterManager* shopCharacterManager = nullptr;
    // The stage the preview stands on, with its camera and light; shown only while the panel is.
    GameObject* previewStage = nullptr;
    Text* moneyText = nullptr;
    Text* gemText = nullptr;
    Text* shardText = nullptr;
    int currentTab = -1;

    // The tab of a kind in the authored order, or -1 (Trail has none).
    static int TabOf(TypeItem type);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void ChangeTab(int id);
    // The close button's work: an interstitial at "inter_back_shop", the panel hidden, the zoom button back.
    void Close();
    void RefreshCurrencies();

private:
    bool bound = false;
};
