/*
 * Runs batches over numbered test accounts through the same service client the player uses. Begin
 * claims the session by raising running and the manager's sessionLent, which holds back the
 * player's pushes and own-entry reads. Each batch then walks accounts 0 to genAccount - 1, logs
 * failures without stopping, and ends in GiveBack, which signs the player in and lowers both
 * flags. A batch that ended without GiveBack would block later batches and leave the player's
 * pushes waiting.
 */
#include "meta/leaderboard/LeaderboardTestAccounts.h"

#include <fmt/format.h>

#include "meta/leaderboard/LeaderboardsManager.h"
#include "platform/input/InputAction.h"
#include "platform/input/InputControls.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/services/LeaderboardClient.h"

// Constructor and destructor are defined here because the header only declares InputAction, and
// destroying a unique_ptr needs the complete type.
LeaderboardTestAccounts::LeaderboardTestAccounts() = default;
LeaderboardTestAccounts::~LeaderboardTestAccounts() = default;

std::string LeaderboardTestAccounts::UserName(int n) {
    return fmt::format("TVRTestAccountC{}", n);
}

void LeaderboardTestAccounts::OnEnable() {
    static constexpr const char* kKeys[3] = {"<Keyboard>/numpad1", "<Keyboard>/numpad2",
                                             "<Keyboard>/numpad3"};
    for (size_t key = 0; key < keys.size(); ++key) {
        // Each action is built once and kept through disabling; building it again on every enable
        // would throw away the bound handler.
        if (!keys[key]) {
            keys[key] = std::make_unique<InputAction>(UserName(0) + "Key" + std::to_string(key + 1),
                                                      InputActionType::Button);
            // If the path has no canonical form, it is bound as written.
            keys[key]->AddBinding(
                InputBinding{"", InputControls::Canonical(kKeys[key]).value_or(kKeys[key]), "", {}, {}});
            keys[key]->performed += [this, key](const InputActionContext&) {
                // The setting is read at each press, not when the key is bound, so the manager may
                // appear or be replaced after this component is enabled.
                if (!LeaderboardsManager::i || !LeaderboardsManager::i->testAccountTool) return;
                if (key == 0) SignUpAll();
                if (key == 1) PushAll();
                if (key == 2) DeleteAll();
            };
        }
        keys[key]->Enable();
    }
}

void LeaderboardTestAccounts::OnDisable() {
    for (auto& key : keys)
        if (key) key->Disable();
}

// Returns true only when the session was free and there is a service to use. After true the caller
// must run a routine that ends in GiveBack.
bool LeaderboardTestAccounts::Begin() {
    manager = LeaderboardsManager::i;
    if (running || !manager || !manager->Client()) return false;
    running = true;
    manager->sessionLent = true;
    return true;
}

void LeaderboardTestAccounts::SignUpAll() {
    if (Begin()) StartCoroutine(SignUpRoutine());
}
void LeaderboardTestAccounts::PushAll() {
    if (Begin()) StartCoroutine(PushRoutine());
}
void LeaderboardTestAccounts::DeleteAll() {
    if (Begin()) StartCoroutine(DeleteRoutine());
}

namespace {
void Report(const std::string& user, const Online<>& outcome) {
    if (!outcome.ok()) Log::Warning("[leaderboard] Error with user {}: {}", user, outcome.error->Text());
}
}  // namespace

Routine LeaderboardTestAccounts::Fill(int count) {
    co_await Until([] { return LeaderboardsManager::i && LeaderboardsManager::i->loginComplete; });
    // A batch started by key may hold the session; this one queues behind it instead of being
    // refused by Begin.
    co_await Until([this] { return !running; });
    if (!Begin()) co_return;
    // The count stays changed afterwards, so later key presses work on the same accounts.
    manager->genAccount = count;
    co_await SignUpRoutine();
    // SignUpRoutine ended in GiveBack, which lowered both flags, so they are raised again before
    // the second batch.
    running = true;
    manager->sessionLent = true;
    co_await PushRoutine();
}

Routine LeaderboardTestAccounts::SignUpRoutine() {
    LeaderboardClient* client = manager->Client();
    for (int n = 0; n < manager->genAccount; ++n) {
        Online<> made = co_await Await(client->SignUpAsync(UserName(n), manager->testAccountPassword, true));
        if (made.ok()) Log::Debug("[leaderboard] SignUp is successful.");
        Report(UserName(n), made);
        // Signs out after each attempt so the next sign-up does not start inside this account's
        // session.
        co_await Await(client->SignOutAsync());
    }
    co_await GiveBack();
}

Routine LeaderboardTestAccounts::PushRoutine() {
    for (int n = 0; n < manager->genAccount; ++n) {
        // On the first turn this ends the player's session, on later turns the previous test
        // account's.
        co_await Await(manager->Client()->SignOutAsync());
        co_await SignInAndPushScore(n);
    }
    co_await GiveBack();
}

// Leaves the account signed in on return; the caller's next turn or GiveBack signs it out.
Routine LeaderboardTestAccounts::SignInAndPushScore(int n) {
    LeaderboardClient* client = manager->Client();
    const std::string user = UserName(n);
    Online<> in = co_await Await(client->SignInAsync(user, manager->testAccountPassword));
    if (!in.ok()) {
        Report(user, in);
        co_return;
    }
    Log::Debug("[leaderboard] SignIn is successful.");
    Random& random = world()->random;
    const int scoreIO = random.Range(0, 500);
    const int scoreBattleRoyal = random.Range(0, 200);
    const int scoreSlapking = random.Range(0, 200);
    // Range leaves out its upper bound, which the list indexes below depend on: this draws 0 to
    // 11.
    const int hair = random.Range(0, 12);
    const int clothes = random.Range(0, 10);  // the shirt and the pants of one outfit
    const int hand = random.Range(0, 10);
    UserMetadata profile;
    if (!manager->fakeName.fakeName.empty())
        profile.customName = manager->fakeName
                                 .fakeName[static_cast<size_t>(
                                     random.Range(0, static_cast<int>(manager->fakeName.fakeName.size())))]
                                 .Name;
    // With no regions loaded the lookup would return null, and its result is dereferenced at once.
    if (manager->SizeRegion() > 0)
        profile.Country = manager->GetInfoRegionByIndex(random.Range(0, manager->SizeRegion()))->nameRegion;
    profile.idHair = std::to_string(hair);
    profile.idShirt = std::to_string(clothes);
    profile.idShoes = "0";
    profile.idPant = std::to_string(clothes);
    profile.idHand = std::to_string(hand);
    profile.scoreIO = std::to_string(scoreIO);
    profile.scoreBattleRoyal = std::to_string(scoreBattleRoyal);
    profile.scoreSlapking = std::to_string(scoreSlapking);
    const std::string json = profile.ToJson();
    // The order must match LeaderBoardId: each score goes to the ranking id at the same index, all
    // with the same profile.
    const int scores[3] = {scoreIO, scoreBattleRoyal, scoreSlapking};
    for (int type = 0; type < 3; ++type) {
        Online<LeaderboardEntry> pushed = co_await Await(
            client->AddScoreAsync(manager->LeaderBoardId[static_cast<size_t>(type)], scores[type], json));
        if (!pushed.ok()) Log::Warning("[leaderboard] Error with user {}: {}", user, pushed.error->Text());
    }
}

Routine LeaderboardTestAccounts::DeleteRoutine() {
    LeaderboardClient* client = manager->Client();
    for (int n = 0; n < manager->genAccount; ++n) {
        co_await Await(client->SignOutAsync());
        const std::string user = UserName(n);
        Online<> in = co_await Await(client->SignInAsync(user, manager->testAccountPassword));
        if (!in.ok()) {
            Report(user, in);
            // Without a sign-in there is no account session to delete, so the loop goes on to the
            // next number.
            continue;
        }
        Log::Debug("[leaderboard] SignIn is successful.");
        Online<> gone = co_await Await(client->DeleteAccountAsync());
        if (gone.ok()) Log::Debug("[leaderboard] Delete is successful.");
        Report(user, gone);
    }
    co_await GiveBack();
}

// The order matters: the test account is signed out and the player signed in before the flags
// drop, because lowering sessionLent lets waiting pushes go out at once. The flags drop even when
// the sign-in fails, so nothing waits forever on this tool.
Routine LeaderboardTestAccounts::GiveBack() {
    LeaderboardClient* client = manager->Client();
    co_await Await(client->SignOutAsync());
    Online<> back = co_await Await(client->SignInAnonymouslyAsync());
    if (!back.ok()) {
        Log::Warning("[leaderboard] the player could not be signed in again: {}", back.error->Text());
        manager->loginComplete = false;  // the connectivity watch signs in again
    }
    manager->sessionLent = false;
    running = false;
}
