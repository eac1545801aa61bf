/*
 * Lets the player pick a new leaderboard name and region. The picks live in tempName and
 * tempRegion, and the stored values change only in ConfirmOk, after Confirm has shown a preview.
 * isChanged gates this: at 0 a change is free, ConfirmOk sets it to 1, and a rewarded advert sets
 * it back to 0. Any change to the picks or to that gate made while the panel is open should be
 * followed by RefreshButtons, since the buttons are not checked every frame.
 */
#include "meta/leaderboard/ChangeInfoUi.h"

#include <cctype>
#include <functional>
#include <utility>

#include "core/CurrencyManager.h"
#include "core/UIController.h"
#include "core/Util.h"
#include "meta/leaderboard/ConfirmChangeInfoUI.h"
#include "meta/leaderboard/LeaderboardsManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/Text.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "services/AdManager.h"
#include "services/AnalyticManager.h"

namespace {

void Analytics(const char* name) {
    if (AnalyticManager::i) AnalyticManager::i->LogEventContent(name);
}

std::string Upper(std::string text) {
    // Works byte by byte, which suits country codes such as "vn". The cast to unsigned char is
    // needed because toupper is undefined for negative values.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Null when the parent, the child or the component is missing, so callers test the result before
// using it.
template <class T>
T* ChildComponent(GameObject* parent, int index) {
    if (!parent || index >= parent->transform()->childCount()) return nullptr;
    return parent->transform()->GetChild(index)->gameObject()->GetComponent<T>();
}

// Rounds up so that a part-filled last row counts: 7 cells at 3 per row give (7 + 2) / 3 = 3 rows.
// A row width of 0 gives no rows instead of a division by zero.
int Rows(int count, int perRow) {
    return perRow > 0 ? (count + perRow - 1) / perRow : 0;
}

void Activate(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

std::string ChangeInfoUi::CurrentDisplayName() {
    return LeaderboardsManager::i ? LeaderboardsManager::i->DisplayName()
                                  : LeaderboardsManager::customName.Get();
}

void ChangeInfoUi::Start() {
    // A second run would add every listener again, and one press would then act twice.
    if (bound) return;
    bound = true;
    // Presses click as on the other panels; closing plays the pop-up's close.
    auto click = [](std::function<void()> then) {
        // The action is moved into the returned listener, which therefore owns it after Start has
        // returned.
        return [then = std::move(then)] {
            GlobalAudioPlayer::PlaySFX("Button");
            then();
        };
    };
    if (closeBtn)
        closeBtn->onClick.AddListener([this] {
            GlobalAudioPlayer::PlaySFX("ClosePop");
            Close();
        });
    if (confirmBtn) confirmBtn->onClick.AddListener(click([this] { Confirm(); }));
    if (confirmAdsBtn) confirmAdsBtn->onClick.AddListener(click([this] { UnlockByAdvert(); }));
    if (randomInfoBtn) randomInfoBtn->onClick.AddListener(click([this] { RandomName(); }));
    if (openNameBtn) openNameBtn->onClick.AddListener(click([this] { ControlPopupName(true); }));
    if (openRegionBtn) openRegionBtn->onClick.AddListener(click([this] { ControlPopupRegion(true); }));
    if (confirmChangeInfoUI && confirmChangeInfoUI->okBtn)
        confirmChangeInfoUI->okBtn->onClick.AddListener(click([this] { ConfirmOk(); }));
}

void ChangeInfoUi::OnEnable() {
    // Picks left over from an earlier visit are dropped here. This comes before RefreshButtons, so
    // the confirm button starts disabled: nothing differs yet.
    tempName = CurrentDisplayName();
    tempRegion = LeaderboardsManager::currentRegion;
    Activate(popupName, false);
    Activate(popupRegion, false);
    if (confirmChangeInfoUI) confirmChangeInfoUI->gameObject()->SetActive(false);
    RefreshButtons();
    Activate(objectChooseName, true);
    Activate(objectChooseRegion, true);
    Activate(objectNameSet, false);
    Activate(objectFlagSet, false);
}

void ChangeInfoUi::Update() {
    if (timeText) timeText->text = CurrencyManager::ConvertTime(Util::timeUntilTomorrow());
}

void ChangeInfoUi::RefreshButtons() {
    const bool free = isChanged == 0;
    // Confirming needs a real difference, so a free change cannot be spent on the name and region
    // already in use.
    const bool differs =
        tempName != CurrentDisplayName() || tempRegion != LeaderboardsManager::currentRegion.Get();
    if (confirmBtn) confirmBtn->SetInteractable(free && differs);
    if (confirmAdsBtn) confirmAdsBtn->SetInteractable(isChanged == 1);
    Activate(objFreeChangeName, free);
    Activate(objAdsChangeName, isChanged == 1);
}

void ChangeInfoUi::ShowChosenName() {
    Activate(objectChooseName, false);
    Activate(objectNameSet, true);
    if (Text* name = ChildComponent<Text>(objectNameSet, 0)) name->text = tempName;
}

void ChangeInfoUi::ShowChosenRegion() {
    Activate(objectChooseRegion, false);
    Activate(objectFlagSet, true);
    // The flag picture is expected as child 0 and the code's text as child 1; a missing one is
    // skipped.
    if (Image* flag = ChildComponent<Image>(objectFlagSet, 0); flag && LeaderboardsManager::i)
        flag->SetSprite(LeaderboardsManager::i->FindIconFlag(tempRegion));
    if (Text* code = ChildComponent<Text>(objectFlagSet, 1)) code->text = Upper(tempRegion);
}

void ChangeInfoUi::ControlPopupName(bool show) {
    // The names are those of the picked region, not the stored one. They are fetched before
    // SetCount so that the row count fits them.
    if (show && LeaderboardsManager::i) suggestions = LeaderboardsManager::i->GetListName(tempRegion);
    Activate(popupName, show);
    if (show && listName) listName->SetCount(Rows(static_cast<int>(suggestions.size()), cellsPerRow));
    // Runs on opening as well as closing, so merely opening the pop-up replaces the choose prompt
    // with the current pick.
    RefreshButtons();
    ShowChosenName();
}

void ChangeInfoUi::ControlPopupRegion(bool show) {
    Activate(popupRegion, show);
    if (show && listRegion && LeaderboardsManager::i)
        listRegion->SetCount(Rows(LeaderboardsManager::i->SizeRegion(), cellsPerRow));
    RefreshButtons();
    ShowChosenRegion();
}

void ChangeInfoUi::ChooseRegion(const std::string& code) {
    // The picked name is kept when the region changes; only later suggestions and random names
    // follow the new region.
    tempRegion = code;
    ControlPopupRegion(false);
}

void ChangeInfoUi::ChooseName(const std::string& name) {
    tempName = name;
    ControlPopupName(false);
}

void ChangeInfoUi::RandomName() {
    if (!LeaderboardsManager::i) return;
    const std::vector<DataName> list = LeaderboardsManager::i->GetListName(tempRegion);
    if (list.empty()) return;
    // The draw may hit the name already in use; if the region is unchanged too, the confirm button
    // then stays disabled.
    tempName = list[static_cast<size_t>(world()->random.Range(0, static_cast<int>(list.size())))].Name;
    RefreshButtons();
    ShowChosenName();
}

void ChangeInfoUi::Close() {
    // The picks are not stored; the next OnEnable overwrites them.
    gameObject()->SetActive(false);
    Activate(uiLeaderboard, true);
}

void ChangeInfoUi::Confirm() {
    // Without the confirmation panel nothing happens, since ConfirmOk is reached only through its
    // button.
    if (!confirmChangeInfoUI) return;
    confirmChangeInfoUI->gameObject()->SetActive(true);
    if (confirmChangeInfoUI->namePlayer) confirmChangeInfoUI->namePlayer->text = "Name: " + tempName;
    if (confirmChangeInfoUI->ic_country && LeaderboardsManager::i)
        confirmChangeInfoUI->ic_country->SetSprite(LeaderboardsManager::i->FindIconFlag(tempRegion));
    if (confirmChangeInfoUI->nameCountry) confirmChangeInfoUI->nameCountry->text = tempRegion;
    Analytics("confirm_change_leader_board");
}

void ChangeInfoUi::ConfirmOk() {
    // Both values are stored before the update routine starts, so that it finds the new ones.
    LeaderboardsManager::customName = tempName;
    LeaderboardsManager::currentRegion = tempRegion;
    isChanged = 1;
    // Started on the manager because this object is deactivated just below, which would end a
    // routine of its own.
    if (LeaderboardsManager::i)
        LeaderboardsManager::i->StartCoroutine(LeaderboardsManager::i->UpdateInfoNameOrRegion());
    if (confirmChangeInfoUI) confirmChangeInfoUI->gameObject()->SetActive(false);
    gameObject()->SetActive(false);
    Activate(uiLeaderboard, true);
}

void ChangeInfoUi::UnlockByAdvert() {
    // Logged on each press, whether or not an advert can be shown.
    Analytics("confirm_change_leader_board_ads");
    if (!AdManager::instance) {
        UIController::Notify("Ads not available");
        return;
    }
    AdManager::instance->ShowReward(
        [this] {
            // Only the reward callback reopens the free change; on failure isChanged stays as it
            // was and the player gets a notice.
            isChanged = 0;
            RefreshButtons();
        },
        [] { UIController::Notify("Ads not available"); }, "change_name_leaderboard");
}
