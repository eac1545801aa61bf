/*
 * Runs the leaderboard panel from opening to paging. Enabling it builds the player's profile and
 * starts the saved tab as a routine, which asks the manager for entries and pushes the score
 * between two fetches. After each fetch ChangeFillter copies the cached entries into
 * leaderBoardData, counts the pages and calls ChangePage, which draws the rows and ends the
 * loading display. At most one tab routine is held in tabRun; switching tabs or closing the panel
 * stops it.
 */
#include "meta/leaderboard/UILeaderboard.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "core/UIController.h"
#include "meta/leaderboard/DataRank.h"
#include "meta/leaderboard/ItemUILeaderboard.h"
#include "meta/leaderboard/LeaderboardsManager.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/Text.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "services/AdManager.h"
#include "services/AnalyticManager.h"

UILeaderboard* UILeaderboard::i = nullptr;

namespace {
constexpr std::array<const char*, 3> kTabEvents{"View_Ranking_IO", "View_Ranking_BattleRoyale",
                                                "View_Ranking_Slapking"};

void Analytics(const char* name) {
    if (AnalyticManager::i) AnalyticManager::i->LogEventContent(name);
}
}  // namespace

void UILeaderboard::Awake() {
    i = this;
    if (LeaderboardsManager::i) LeaderboardsManager::i->uiLeaderboard = this;
}

void UILeaderboard::OnDestroy() {
    if (i == this) i = nullptr;
    // Cleared only while it still points here, so destroying an old panel does not unregister a
    // newer one.
    if (LeaderboardsManager::i && LeaderboardsManager::i->uiLeaderboard == this)
        LeaderboardsManager::i->uiLeaderboard = nullptr;
}

void UILeaderboard::Start() {
    // The listeners below are added, not replaced, so a second run would make one press act twice.
    if (bound) return;
    bound = true;
    // Every press of the panel clicks, as the other panels' do; closing plays the pop-up's close.
    auto click = [](std::function<void()> then) {
        return [then = std::move(then)] {
            GlobalAudioPlayer::PlaySFX("Button");
            then();
        };
    };
    for (int tab = 0; tab < static_cast<int>(typeRankingBtn.size()); ++tab)
        if (typeRankingBtn[tab])
            typeRankingBtn[tab]->onClick.AddListener(click([this, tab] { ToggleTab(tab); }));
    for (int id = 0; id < static_cast<int>(filterRankingBtn.size()); ++id)
        if (filterRankingBtn[id])
            filterRankingBtn[id]->onClick.AddListener(click([this, id] { ChangeFillter(id); }));
    // currentPage is read at the time of the press. ChangePage clamps the result, so stepping past
    // either end stays on the last valid page.
    if (nextPageBtn) nextPageBtn->onClick.AddListener(click([this] { ChangePage(currentPage + 1); }));
    if (previousPageBtn) previousPageBtn->onClick.AddListener(click([this] { ChangePage(currentPage - 1); }));
    if (backBtn)
        backBtn->onClick.AddListener([this] {
            GlobalAudioPlayer::PlaySFX("ClosePop");
            if (AdManager::instance)
                AdManager::instance->ShowInter(nullptr, nullptr, "inter_back_leaderboard");
            Close();
        });
    if (profileBtn) profileBtn->onClick.AddListener(click([this] { OpenProfile(); }));
}

void UILeaderboard::Open() {
    gameObject()->SetActive(true);
}

void UILeaderboard::Close() {
    // Stopped before hiding, so the routine of the closed tab does not go on to redraw the panel
    // or push a score.
    tabRun.Stop();
    gameObject()->SetActive(false);
}

void UILeaderboard::OpenProfile() {
    if (!changeInfoUi) return;
    gameObject()->SetActive(false);
    changeInfoUi->SetActive(true);
}

void UILeaderboard::OnEnable() {
    Analytics("View_Ranking");
    if (contentWorld) contentWorld->gameObject()->SetActive(false);
    // Both button groups stay locked until a tab opens: OpenTab frees the tabs other than its own,
    // and ChangeFillter frees the filter not in use.
    for (Button* button : filterRankingBtn)
        if (button) button->SetInteractable(false);
    for (Button* button : typeRankingBtn)
        if (button) button->SetInteractable(false);
    ShowLoading();
    if (LeaderboardsManager::i) metadata = LeaderboardsManager::i->BuildMetadata();
    // The tab comes from the save, so it is clamped to a real ranking before use.
    ToggleTab(std::clamp<int>(tabChecking, 0, TypeRankingCount - 1));
}

void UILeaderboard::ShowLoading() {
    if (yourRank) yourRank->gameObject()->SetActive(false);
    if (contentWorld) contentWorld->gameObject()->SetActive(false);
    if (loadingStuff) loadingStuff->SetActive(true);
}

void UILeaderboard::EndLoading() {
    if (yourRank) yourRank->ShowOwn();
    if (loadingStuff) loadingStuff->SetActive(false);
}

bool UILeaderboard::Loading() const {
    return loadingStuff && loadingStuff->activeSelf();
}

void UILeaderboard::SetTabsInteractable(int except) {
    for (int tab = 0; tab < static_cast<int>(typeRankingBtn.size()); ++tab)
        if (typeRankingBtn[tab]) typeRankingBtn[tab]->SetInteractable(tab != except);
}

void UILeaderboard::ToggleTab(int tab) {
    tabRun.Stop();
    // The old run is already stopped here, so a call on a hidden panel ends that run and starts
    // nothing.
    if (!gameObject()->activeInHierarchy()) return;
    tabRun = StartCoroutine(OpenTab(tab));
}

Routine UILeaderboard::OpenTab(int tab) {
    // Saved before any loading, so the next opening returns to this tab even when the fetch does
    // not finish.
    tabChecking = tab;
    ShowLoading();
    SetTabsInteractable(tab);
    typeRanking = static_cast<TypeRanking>(tab);
    LeaderboardsManager* manager = LeaderboardsManager::i;
    const bool known = tab >= 0 && tab < TypeRankingCount;
    if (!manager || !known) {
        UIController::Notify("Try again later!");
        EndLoading();
        co_return;
    }
    // A local copy, so the fetches, waits and push after each suspension keep to the ranking this
    // run started with.
    const TypeRanking type = typeRanking;
    // ChangeFillter also ends the loading display, so cached rows can be read while the fetch
    // below runs.
    if (manager->CheckDataAvailable(type)) ChangeFillter(1);

    co_await manager->GetData(type, 0, 100, false);
    // Checked again until the ranking's flag is true. A ranking without an entry reads as false,
    // because the map's operator[] inserts one. While it stays false the routine waits here until
    // tabRun is stopped.
    co_await Until([manager, type] { return manager->LoadProgreess[type]; });
    ChangeFillter(1);

    // Sent before the deep fetch so that fetch can already include this score. The profile is the
    // one built in OnEnable, while the score is read at this moment.
    co_await manager->PushData(type, DataRank::Score(type), metadata);

    co_await manager->GetData(type, 0, manager->LimitRanking, true);
    co_await Until([manager, type] { return manager->LoadProgreess[type]; });
    ChangeFillter(1);
    // Reached only after both fetches, so an abandoned opening is not logged as a view. The range
    // check above keeps the index inside kTabEvents.
    Analytics(kTabEvents[static_cast<size_t>(tab)]);
}

void UILeaderboard::ChangeFillter(int id) {
    isLocal = id == 0;
    if (filterRankingBtn[0]) filterRankingBtn[0]->SetInteractable(id != 0);
    if (filterRankingBtn[1]) filterRankingBtn[1]->SetInteractable(isLocal);
    LeaderboardsManager* manager = LeaderboardsManager::i;
    leaderBoardData.clear();
    if (manager)
        leaderBoardData = isLocal ? manager->LocalFilter(typeRanking) : manager->WorldFilter(typeRanking);
    // The floor of 1 prevents a division by zero. At 100 per page, 230 entries give 2.3, rounded
    // up to 3 pages; an empty list gives 0, raised to 1 so the label reads "1/1".
    const int perPage = std::max(1, maxItemPerPage);
    const int pages = static_cast<int>(std::ceil(static_cast<double>(leaderBoardData.size()) / perPage));
    totalPage = std::clamp(pages, 1, kMaxPages);
    // ShowLoading hid this row; it is made active before ChangePage, whose EndLoading calls
    // ShowOwn on it.
    if (yourRank) yourRank->gameObject()->SetActive(true);
    ChangePage(1);
}

int UILeaderboard::RowsOnPage() const {
    const int count = static_cast<int>(leaderBoardData.size());
    // With 230 entries, page 3 has 230 - 200 = 30 rows and page 1 is capped at 100. The inner max
    // keeps a page beyond the data at 0 instead of a negative count.
    return std::min(kPageRows, std::max(0, count - kPageRows * (currentPage - 1)));
}

void UILeaderboard::ChangePage(int page) {
    // Must be set before SetCount below, because RowsOnPage works from currentPage.
    currentPage = std::clamp(page, 1, totalPage);
    if (contentWorld) {
        contentWorld->gameObject()->SetActive(true);
        contentWorld->SetCount(RowsOnPage());
        contentWorld->ScrollTo(0);
        contentWorld->Refresh();
    }
    if (previousPageBtn) previousPageBtn->SetInteractable(currentPage != 1);
    if (nextPageBtn) nextPageBtn->SetInteractable(currentPage != totalPage);
    if (pageText) pageText->text = std::to_string(currentPage) + "/" + std::to_string(totalPage);
    EndLoading();
}
