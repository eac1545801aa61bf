#pragma once
// The leaderboard panel (UILeaderboard::i): one of the three rankings in pages of up to 100 rows, world-wide
// or only the player's country, the player's own row pinned below. Opening a tab shows the cached page at
// once, then loads the first 100, pushes the player's score and loads the 500 deepest entries, showing the
// world list after each step. While a page never arrives the loading indicator stays; the panel can
// always be closed.
#include <array>
#include <vector>

#include "core/PrefInt.h"
#include "core/SavedKeys.h"
#include "core/TypeRanking.h"
#include "meta/leaderboard/Result.h"
#include "meta/leaderboard/UserMetadata.h"
#include "platform/runtime/Component.h"

class Button;
class ItemUILeaderboard;
class RecyclingList;
class Text;

class UILeaderboard : public Component {
public:
    static UILeaderboard* i;
    static constexpr int kPageRows = 100;  // the list always pages by 100
    static constexpr int kMaxPages = 5;

    int maxItemPerPage = 100;  // rows per page when counting pages
    RecyclingList* contentWorld = nullptr;
    Button* backBtn = nullptr;
    GameObject* loadingStuff = nullptr;
    std::array<Button*, 3> typeRankingBtn{};
    std::array<Button*, 2> filterRankingBtn{};  // 0 the player's country, 1 the world
    Button* nextPageBtn = nullptr;
    Button* previousPageBtn = nullptr;
    Button* profileBtn = nullptr;  // opens the profile panel
    Text* pageText = nullptr;      // "page / pages"
    bool isLocal = false;
    ItemUILeaderboard* yourRank = nullptr;
    std::vector<Result> leaderBoardData;
    TypeRanking typeRanking = TypeRanking::IO;
    UserMetadata metadata;
    int currentPage = 1;
    int totalPage = 1;
    GameObject* changeInfoUi = nullptr;  // the profile panel

    const PrefInt tabChecking{SavedKeys::BoardChecking};

    // Shows the panel (the head-up button) or hides it (the back button, after its interstitial).
    void Open();
    void Close();
    void ToggleTab(int tab);
    void ChangeFillter(int id);
    void ChangePage(int page);
    void OpenProfile();
    // Rows shown on the current page.
    int RowsOnPage() const;
    bool Loading() const;
    // A tab is still going through its opening steps.
    bool Opening() const { return tabRun.IsRunning(); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Routine OpenTab(int tab);
    void ShowLoading();
    void EndLoading();
    void SetTabsInteractable(int except);
    RoutineHandle tabRun;
    bool bound = false;
};
