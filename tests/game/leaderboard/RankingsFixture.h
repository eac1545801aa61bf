#pragma once
// What the rankings tests share: stepping the game until the online work it waits for has landed, and a
// second client that fills the game's in-process rankings with other players.
#include <stdlib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "meta/leaderboard/ItemUILeaderboard.h"
#include "meta/leaderboard/LeaderboardsManager.h"
#include "meta/leaderboard/UILeaderboard.h"
#include "meta/leaderboard/UserMetadata.h"
#include "platform/services/EmbeddedLeaderboardBackend.h"
#include "platform/services/LeaderboardClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/Text.h"
#include "tests/harness/GameHarness.h"

namespace rankings {

struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brawnix-rankings-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Online answers come from another thread in real time, so the game is stepped (and given a moment each
// frame) until `done`, up to `seconds` of game time. False when it never came.
inline bool StepUntil(GameHarness& game, const std::function<bool()>& done, float seconds = 120.0f) {
    const int frames = static_cast<int>(seconds / GameHarness::kFrameSeconds);
    for (int frame = 0; frame < frames; ++frame) {
        if (done()) return true;
        game.StepFrames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return done();
}

// The manager has signed in and finished its first load (FirstOpen is written before the pages load).
inline bool Settled(GameHarness& game) {
    return StepUntil(game, [&] {
        LeaderboardsManager* m = LeaderboardsManager::i;
        return m && m->loginComplete && game.SavedInt("FirstOpen") == 1 &&
               m->LoadProgreess[TypeRanking::IO] && m->LoadProgreess[TypeRanking::BattleRoyal] &&
               m->LoadProgreess[TypeRanking::Slapking] && !m->Pushing() && game.leaderboard().Pending() == 0;
    });
}

// Every push asked for has been answered.
inline bool PushesDone(GameHarness& game) {
    return StepUntil(game, [&] {
        return LeaderboardsManager::i && !LeaderboardsManager::i->Pushing() &&
               game.leaderboard().Pending() == 0;
    });
}

inline UserMetadata Profile(const std::string& name, const std::string& country, int score, int hair = 0,
                            int hand = 0) {
    UserMetadata m;
    m.customName = name;
    m.Country = country;
    m.idHair = std::to_string(hair);
    m.idShirt = "0";
    m.idShoes = "0";
    m.idPant = "0";
    m.idHand = std::to_string(hand);
    m.scoreIO = std::to_string(score);
    m.scoreBattleRoyal = "0";
    m.scoreSlapking = "0";
    return m;
}

// Other players on the game's own in-process rankings (the same file, through a client of its own).
class OtherPlayers {
public:
    explicit OtherPlayers(GameHarness& game)
        : client(std::make_unique<EmbeddedLeaderboardBackend>(EmbeddedLeaderboardBackend::Options{
                     game.saveFolder() / "leaderboard.db", {"IO", "BattleRoyal", "Slapking"}}),
                 std::filesystem::path{}) {}

    // A player with this score and profile on a board; the profile JSON is pushed as given.
    void Add(int score, const std::string& metadataJson, const std::string& board = "IO") {
        const std::string user = "Other" + std::to_string(count++);
        Expect(client.SignUpAsync(user, "TupK7aLiv_", true).get(), "sign-up");
        auto pushed = client.AddScoreAsync(board, score, metadataJson).get();
        EXPECT_TRUE(pushed.ok()) << pushed.error->Text();
        Expect(client.SignOutAsync().get(), "sign-out");
    }
    void Add(int score, const UserMetadata& profile, const std::string& board = "IO") {
        Add(score, profile.ToJson(), board);
    }
    // `n` players scoring above `floor`, from many countries.
    void AddMany(int n, int floor = 1000) {
        static const char* kCountries[] = {"br", "in", "us", "de", "it", "gb", "tr", "fr", "id", "vn"};
        for (int k = 0; k < n; ++k)
            Add(floor + n - k, Profile("P" + std::to_string(k), kCountries[k % 10], floor + n - k));
    }

private:
    static void Expect(const Online<>& outcome, const char* what) {
        EXPECT_TRUE(outcome.ok()) << what << ": " << outcome.error->Text();
    }
    LeaderboardClient client;
    int count = 0;
};

inline UILeaderboard& OpenPanel(GameHarness& game) {
    EXPECT_TRUE(game.Tap("MainCanvas/HUD/BtnLeaderboard"));
    EXPECT_NE(UILeaderboard::i, nullptr);
    return *UILeaderboard::i;
}

// The panel finished its whole opening: the 500-entry load is shown and nothing is in flight.
inline bool PanelLoaded(GameHarness& game, TypeRanking type) {
    return StepUntil(game, [&] {
        return UILeaderboard::i && !UILeaderboard::i->Opening() && !UILeaderboard::i->Loading() &&
               LeaderboardsManager::i->LoadProgreess[type] && !LeaderboardsManager::i->Pushing() &&
               game.leaderboard().Pending() == 0;
    });
}

inline ItemUILeaderboard* Row(UILeaderboard& panel, int index) {
    RectTransform* row = panel.contentWorld->RowFor(index);
    return row ? row->GetComponent<ItemUILeaderboard>() : nullptr;
}

}  // namespace rankings
