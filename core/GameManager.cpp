/*
 * Runs the game's manager and the currency operations, which work with or without one. Balances
 * live in the store, not in fields, so the static getters and Update functions use i only for
 * start amounts and head-up texts. Awake claims i, Start applies settings and begins a one-second
 * tick that re-arms itself, and OnDestroy gives i up. Changes travel outwards as bus events and as
 * hooks that higher systems register with. Cheat grants stay shut until CheckCheat has counted
 * enough presses; the currency ones then pass through the same Update functions as any other
 * change.
 */
#include "core/GameManager.h"

#include "core/EventDispatcher.h"
#include "core/GameClock.h"
#include "core/MissionProgress.h"
#include "core/PrefDouble.h"
#include "core/PrefInt.h"
#include "core/SavedKeys.h"
#include "core/UIController.h"
#include "core/Util.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/services/DeviceInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

GameManager* GameManager::i = nullptr;
bool GameManager::isPausing = false;

namespace {
// In megabytes, so 3 GB; a device reporting exactly 3072 keeps its decorations and shadows.
constexpr int kLowMemoryMB = 3072;
constexpr int kCheatPresses = 21;
}  // namespace

std::string GameManager::StartMoneyText() {
    return i ? i->startMoney : "0";
}
std::string GameManager::StartGemsText() {
    return i ? i->startGems : "0";
}
int GameManager::StartShards() {
    return i ? i->startShards : 0;
}

double GameManager::money() {
    return PrefDouble(SavedKeys::Money, StartMoneyText()).Get();
}
void GameManager::money(double value) {
    PrefDouble(SavedKeys::Money, StartMoneyText()).Set(value);
}
double GameManager::gems() {
    return PrefDouble(SavedKeys::Gems, StartGemsText()).Get();
}
void GameManager::gems(double value) {
    PrefDouble(SavedKeys::Gems, StartGemsText()).Set(value);
}
int GameManager::shards() {
    return PlayerPrefs::GetInt(SavedKeys::Shards, StartShards());
}
void GameManager::shards(int value) {
    PlayerPrefs::SetInt(SavedKeys::Shards, value);
}

Hook<void(CurrentMiniGame)>& GameManager::OnChangeMiniGame() {
    // A function-local static is built on first call, so a static Registration in another file can
    // reach the hook whatever order the files' statics are initialised in. The other hooks here
    // rely on the same rule.
    static Hook<void(CurrentMiniGame)> hook;
    return hook;
}
Hook<void(const GameManager::CurrencyChange&)>& GameManager::OnCurrencyChange() {
    static Hook<void(const CurrencyChange&)> hook;
    return hook;
}
Hook<void(GameManager&)>& GameManager::OnStart() {
    static Hook<void(GameManager&)> hook;
    return hook;
}
Hook<void(GameManager&)>& GameManager::OnCheatActivated() {
    static Hook<void(GameManager&)> hook;
    return hook;
}
Hook<void(GameManager&, Vector3, Transform*)>& GameManager::OnCheatExp() {
    static Hook<void(GameManager&, Vector3, Transform*)> hook;
    return hook;
}
Query<GameObject*(const GameManager&)>& GameManager::PlayerObject() {
    static Query<GameObject*(const GameManager&)> query(nullptr);
    return query;
}

int GameManager::lastDayPlayed() {
    return PlayerPrefs::GetInt(SavedKeys::LastDayPlayed, SavedKeys::LastDayPlayedDefault);
}
void GameManager::lastDayPlayed(int day) {
    PlayerPrefs::SetInt(SavedKeys::LastDayPlayed, day);
}
int GameManager::timePlayedInADay() {
    return PlayerPrefs::GetInt(SavedKeys::TimePlayedInADay, 0);
}
void GameManager::timePlayedInADay(int seconds) {
    PlayerPrefs::SetInt(SavedKeys::TimePlayedInADay, seconds);
}

void GameManager::Awake() {
    if (i && i != this) {
        // Start checks this flag, so a second manager waiting to be destroyed never runs the start
        // hooks or begins a second tick, which would count played time twice.
        duplicate = true;
        world()->Destroy(gameObject());
        return;
    }
    i = this;
    isPausing = false;
    // These two are set again here, so values given to the fields before Awake do not last.
    multiplierInVipRoom = 2.0f;
    timeInVipRoom = 300;
}

void GameManager::OnDestroy() {
    // A duplicate is destroyed while the first manager is still in use, so only the holder may
    // clear the shared state. Dropping the pause with it keeps the flag from outliving the
    // manager.
    if (i == this) {
        i = nullptr;
        isPausing = false;
    }
}

void GameManager::Start() {
    if (duplicate) return;
    // The frame rate is the window's (60 fps cap); headless runs step fixed frames.
    if (DeviceInfo::SystemMemoryMB() < kLowMemoryMB) {
        Log::Debug("[game] low-memory device: decorations and shadows off");
        for (GameObject* go : OptimizeForDeveiceLow)
            if (go) go->SetActive(false);
        OptimizeForDeveiceLow.clear();
        if (mainLight) mainLight->shadows = Light::Shadows::None;
    }
    OnStart()(*this);
    // Comes after the start hooks, so a balance changed by one of them is already in the texts.
    RefreshTexts();
    const int today = GameClock::Now().day;
    // A restart on the same day keeps the seconds counted so far; a different day number starts
    // again from 0.
    if (lastDayPlayed() != today) {
        lastDayPlayed(today);
        timePlayedInADay(0);
    }
    Invoke(&GameManager::SaveCurrentTimePlayed, 1.0f);
    if (btnHideUI) btnHideUI->onClick.AddListener([this] { ToggleHideUI(); });
}

void GameManager::RefreshTexts() {
    if (moneyTxt) moneyTxt->text = Util::Convert(money());
    if (gemTxt) gemTxt->text = Util::Convert(gems());
    if (shardTxt) shardTxt->text = Util::Convert(static_cast<double>(shards()));
}

// One tick stands for one second of play: it adds 1 to the play-time mission and 1 to the day's
// total, then schedules the next. Without the last line the counting would stop after a single
// tick.
void GameManager::SaveCurrentTimePlayed() {
    MissionProgress::Add(1, TypeMission::PlayTime);
    timePlayedInADay(timePlayedInADay() + 1);
    Util::timeOut(Util::timeNow());
    TellIfSavingFails();
    Invoke(&GameManager::SaveCurrentTimePlayed, 1.0f);
}

void GameManager::TellIfSavingFails() {
    // The flag is set only once there is an interface to show the notice, so a failure found
    // earlier is told at a later tick instead of being lost.
    if (toldCannotSave || !PlayerPrefs::SaveFailing() || !UIController::i) return;
    toldCannotSave = true;
    UIController::i->Notification(kCannotSaveText);
}

// Stores the new balance before telling anyone, so a bus listener or hook that calls money() reads
// the new total. num is signed: 500 with num -200 leaves 300. The gem and shard versions keep the
// same order.
void GameManager::UpdateMoney(double num, std::optional<Vector3> startPos, bool isOnWorld, Transform* parent,
                              int totalIcon) {
    money(money() + num);
    if (i && i->moneyTxt) i->moneyTxt->text = Util::Convert(money());
    Observer::EventDispatcher::Instance().PostEvent(EventID::OnChangeMoney);
    OnCurrencyChange()({num, startPos, isOnWorld, parent, "Money", totalIcon});
}

void GameManager::UpdateGems(double num, std::optional<Vector3> startPos, bool isOnWorld, Transform* parent,
                             int totalIcon) {
    gems(gems() + num);
    if (i && i->gemTxt) i->gemTxt->text = Util::Convert(gems());
    // Gems and shards post OnChangeMoney as well, since that event covers all three currencies; a
    // listener rereads the balances it shows.
    Observer::EventDispatcher::Instance().PostEvent(EventID::OnChangeMoney);
    OnCurrencyChange()({num, startPos, isOnWorld, parent, "Gems", totalIcon});
}

void GameManager::UpdateShards(int num, std::optional<Vector3> startPos, bool isOnWorld, Transform* parent,
                               int totalIcon) {
    shards(shards() + num);
    if (i && i->shardTxt) i->shardTxt->text = Util::Convert(static_cast<double>(shards()));
    Observer::EventDispatcher::Instance().PostEvent(EventID::OnChangeMoney);
    OnCurrencyChange()({static_cast<double>(num), startPos, isOnWorld, parent, "Shards", totalIcon});
}

namespace {
void ShowZoomButton(bool shown) {
    if (UIController::i && UIController::i->btnZoom) UIController::i->btnZoom->gameObject()->SetActive(shown);
}
}  // namespace

// The field is set before the stream fires, so subscribers that read currentMiniGame see the new
// mode, but they run before the hub world is shown or hidden. The hook and the zoom button come
// last, once the world matches the mode.
void GameManager::ChangeMiniGame(CurrentMiniGame mode) {
    currentMiniGame = mode;
    changeMiniGame.OnNext(mode);
    switch (mode) {
        case CurrentMiniGame::None:
            if (mainWorld) mainWorld->SetActive(true);
            break;
        case CurrentMiniGame::BattleRoyale:
        case CurrentMiniGame::IO:
        case CurrentMiniGame::Boss:
        case CurrentMiniGame::slap:
            if (mainWorld) mainWorld->SetActive(false);
            break;
        default:
            // Any other mode is still recorded and streamed, but leaves the hub world, the hook
            // and the zoom button untouched.
            return;
    }
    OnChangeMiniGame()(mode);
    ShowZoomButton(mode == CurrentMiniGame::None);
}

void GameManager::ToggleHideUI() {
    isHideUI = !isHideUI;
    if (canvasGroup) canvasGroup->alpha = isHideUI ? 0.0f : 1.0f;
}

void GameManager::CheckCheat() {
    ++cheatTapCount;
    // Presses 1 to 20 end here and the 21st turns the mode on. The count is not reset, so each
    // later press runs the steps below again.
    if (cheatTapCount < kCheatPresses) return;
    CheatActivated = true;
    if (UIController::i && UIController::i->uiSettings) UIController::i->uiSettings->SetActive(false);
    UIController::Notify("Cheat Activated");
    OnCheatActivated()(*this);
    if (btnHideUI) btnHideUI->gameObject()->SetActive(true);
}

// Reuses one helper object, created on first need, and moves it at each call so the point follows
// the current screen size: 1920 by 1080 gives (960, 540, 0).
Vector3 GameManager::ScreenCentreAnchor() {
    if (!tempPos) tempPos = world()->CreateGameObject("tempPos");
    RenderSystem* render = RenderSystem::Of(*world());
    tempPos->transform()->SetPosition(
        Vector3{render->screenWidth() * 0.5f, render->screenHeight() * 0.5f, 0.0f});
    return tempPos->transform()->position();
}

namespace {
// The grants fly their icons under the main interface, like every other reward the player is handed.
Transform* MainInterface() {
    return UIController::i && UIController::i->MainUI ? UIController::i->MainUI->transform() : nullptr;
}
}  // namespace

void GameManager::CheatMoney() {
    if (!CheatActivated) return;
    UpdateMoney(1e10, ScreenCentreAnchor(), false, MainInterface(), 5);
}

void GameManager::CheatGemss() {
    if (!CheatActivated) return;
    UpdateGems(1e10, ScreenCentreAnchor(), false, MainInterface(), 5);
}

void GameManager::CheatShards() {
    if (!CheatActivated) return;
    UpdateShards(1000, ScreenCentreAnchor(), false, MainInterface(), 5);
}

void GameManager::CheatExp() {
    // The grant goes to the hero through a hook, not to a balance, hence the extra check for a
    // player.
    if (!CheatActivated || !player) return;
    OnCheatExp()(*this, ScreenCentreAnchor(), MainInterface());
}
