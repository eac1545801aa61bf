// --start leaderboard (or rankings): the io ranking filled with 30 test accounts on the in-process service,
// the panel open with the player's row pinned below. --start profile: the profile panel over it.
#include "core/StartSituations.h"
#include "meta/leaderboard/LeaderboardTestAccounts.h"
#include "meta/leaderboard/LeaderboardsManager.h"
#include "meta/leaderboard/UILeaderboard.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace {

// Number of accounts handed to the fill; the summary strings below spell out the same 30, so
// change them together.
constexpr int kAccounts = 30;

// Waits for the fill to finish before it touches the panel. The manager is read again after the
// wait, since the check in Enter was made earlier and the instance may have changed by then.
Routine FillAndOpen(LeaderboardTestAccounts* tool, bool profile) {
    co_await tool->Fill(kAccounts);
    LeaderboardsManager* manager = LeaderboardsManager::i;
    if (!manager || !manager->uiLeaderboard) co_return;
    manager->uiLeaderboard->tabChecking = static_cast<int>(TypeRanking::IO);
    manager->uiLeaderboard->Open();
    if (profile) manager->uiLeaderboard->OpenProfile();
}

// A true result means the coroutine was started, not that the panel is already open.
bool Enter(World& world, bool profile) {
    auto* tool = world.FindObjectOfType<LeaderboardTestAccounts>(true);
    if (!tool || !LeaderboardsManager::i) {
        Log::Error("[leaderboard] no rankings in this scene");
        return false;
    }
    tool->StartCoroutine(FillAndOpen(tool, profile));
    return true;
}

// The lambda copies the flag because it runs long after this call has returned; it ignores its
// argument string.
StartSituations::Family Family(const char* name, const char* summary, bool profile) {
    return {name, summary, {}, [profile](World& world, const std::string&) { return Enter(world, profile); }};
}

const StartSituations::Registration leaderboardStart{
    Family("leaderboard", "the io ranking with 30 test accounts and the player's row", false)};
const StartSituations::Registration rankingsStart{
    Family("rankings", "the io ranking with 30 test accounts and the player's row", false)};
const StartSituations::Registration profileStart{
    Family("profile", "the profile panel over a filled io ranking", true)};

}  // namespace
