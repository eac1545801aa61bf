// --start leaderboard: the io ranking filled with 30 test accounts on the in-process service, the panel open
// with the player's row pinned below.
#include "core/StartSituations.h"
#include "meta/leaderboard/LeaderboardTestAccounts.h"
#include "meta/leaderboard/LeaderboardsManager.h"
#include "meta/leaderboard/UILeaderboard.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace {

constexpr int kAccounts = 30;

Routine FillAndOpen(LeaderboardTestAccounts* tool) {
    co_await tool->Fill(kAccounts);
    LeaderboardsManager* manager = LeaderboardsManager::i;
    if (!manager || !manager->uiLeaderboard) co_return;
    manager->uiLeaderboard->tabChecking = static_cast<int>(TypeRanking::IO);
    manager->uiLeaderboard->Open();
}

bool Enter(World& world, const std::string&) {
    auto* tool = world.FindObjectOfType<LeaderboardTestAccounts>(true);
    if (!tool || !LeaderboardsManager::i) {
        Log::Error("[leaderboard] no rankings in this scene");
        return false;
    }
    tool->StartCoroutine(FillAndOpen(tool));
    return true;
}

StartSituations::Family Family(const char* name) {
    return {name, "the io ranking with 30 test accounts and the player's row", {}, Enter};
}

const StartSituations::Registration leaderboardStart{Family("leaderboard")};
const StartSituations::Registration rankingsStart{Family("rankings")};

}  // namespace
