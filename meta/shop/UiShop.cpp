/*
 * Runs the shop panel and swaps the hub's view for the preview stage. OnEnable hides the hub's
 * panels, camera and light, listens for money changes and opens the first tab; OnDisable undoes
 * the listening and the view, so the two must stay matched. ChangeTab is the single place that
 * decides which item list shows and whether the hero model or the pet preview stands on the stage.
 */
#include "meta/shop/UiShop.h"

#include "combat/PlayerManager.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "core/UIController.h"
#include "core/Util.h"
#include "meta/pets/PetShopManager.h"
#include "meta/shop/ShopCharacterManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "progression/PlayerTraining.h"
#include "services/AdManager.h"

namespace {

// Accepts null, so a panel that is not wired up is simply skipped.
void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// The hub's world view: the main camera and light are off while the stage's own are on.
void ShowWorldView(bool shown) {
    if (!GameManager::i) return;
    if (Camera* camera = GameManager::i->mainCamera) camera->SetEnabled(shown);
    if (Light* light = GameManager::i->mainLight) light->SetEnabled(shown);
}

}  // namespace

// The numbers are indices into tabNavigator and tabItem, so they must follow the order of those
// lists.
int UiShop::TabOf(TypeItem type) {
    switch (type) {
        case TypeItem::Hair:
            return 0;
        case TypeItem::Skins:
            return 1;
        case TypeItem::Skills:
            return 2;
        case TypeItem::Pets:
            return kPetsTab;
        default:
            return -1;
    }
}

void UiShop::Start() {
    // OnEnable calls this at every opening, and the flag keeps the binding to the first call.
    if (bound) return;
    bound = true;
    if (closeBtn) closeBtn->onClick.SetListener([this] { Close(); });
    // The index is captured by value, so each button keeps its own tab number after the loop ends.
    for (size_t i = 0; i < tabNavigator.size(); ++i)
        if (Button* tab = tabNavigator[i])
            tab->onClick.SetListener([this, i] { ChangeTab(static_cast<int>(i)); });
}

void UiShop::Close() {
    GlobalAudioPlayer::PlaySFX("ClosePop");
    if (AdManager::instance) AdManager::instance->ShowInter(nullptr, nullptr, "inter_back_shop");
    // Hiding the object is what leads to OnDisable, which brings the hub's view back.
    gameObject()->SetActive(false);
    if (UIController::i && UIController::i->btnZoom) UIController::i->btnZoom->gameObject()->SetActive(true);
}

void UiShop::OnEnable() {
    // Bound here as well: a start situation may open the panel before its first Start.
    Start();
    if (UIController* ui = UIController::i) {
        Show(ui->uiTrain, false);
        Show(ui->top, false);
        Show(ui->level, false);
    }
    ShowWorldView(false);
    Show(previewStage, true);
    Observer::EventDispatcher::Instance().RegisterListener(
        EventID::OnChangeMoney, Observer::EventCallback::Bind<&UiShop::RefreshCurrencies>(this));
    // The listener only hears later changes, so the present amounts are filled in here.
    RefreshCurrencies();
    ChangeTab(0);
    if (UIController::i && UIController::i->btnZoom) UIController::i->btnZoom->gameObject()->SetActive(false);
}

void UiShop::OnDisable() {
    // Checked first so that a teardown in which the dispatcher is already gone does not ask for it
    // again.
    if (Observer::EventDispatcher::HasInstance())
        Observer::EventDispatcher::Instance().RemoveListener(
            EventID::OnChangeMoney, Observer::EventCallback::Bind<&UiShop::RefreshCurrencies>(this));
    if (shopCharacterManager) shopCharacterManager->TestSkill(0);
    if (UIController* ui = UIController::i) {
        const PlayerManager* hero = GameManager::i ? GameManager::i->player : nullptr;
        // The training panel returns only if the hero is in training now; the top and level bars
        // return regardless.
        if (hero && hero->playerTraining && hero->playerTraining->isTraining) Show(ui->uiTrain, true);
        Show(ui->top, true);
        Show(ui->level, true);
    }
    ShowWorldView(true);
    Show(previewStage, false);
    currentTab = -1;
}

void UiShop::RefreshCurrencies() {
    if (moneyText) moneyText->text = Util::Convert(GameManager::money());
    if (gemText) gemText->text = Util::Convert(GameManager::gems());
    if (shardText) shardText->text = Util::Convert(static_cast<double>(GameManager::shards()));
}

void UiShop::ChangeTab(int id) {
    GlobalAudioPlayer::PlaySFX("Button");
    // Stops a running skill demonstration, so its effect does not stay on the stage under another
    // tab.
    if (shopCharacterManager) shopCharacterManager->TestSkill(0);
    currentTab = id;
    for (size_t i = 0; i < tabNavigator.size(); ++i) {
        const bool chosen = static_cast<int>(i) == id;
        // The open tab's button is disabled, so tapping it cannot reload the same tab; id 2
        // disables button 2 and enables the others.
        if (tabNavigator[i]) tabNavigator[i]->SetInteractable(!chosen);
        // Guards against an item list shorter than the row of buttons.
        if (i < tabItem.size()) Show(tabItem[i], chosen);
    }
    if (shopCharacterManager) {
        Show(shopCharacterManager->HeroModel(), id != kPetsTab);
        if (shopCharacterManager->petShopManager)
            Show(shopCharacterManager->petShopManager->gameObject(), id == kPetsTab);
    }
}
