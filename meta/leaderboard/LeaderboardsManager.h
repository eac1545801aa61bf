#pragma once
// The online rankings client of the game (LeaderboardsManager::i): signs the player in anonymously, pushes
// the three local scores with the player's public profile, fetches pages of each ranking into a cache for
// the leaderboard screens, and answers the flag, hair and hand icons and the suggested names.
//
// Every online call runs on the leaderboard client's worker; the routines here await its futures once a
// frame, so nothing waits on the network in a frame. Pushes of one ranking never overlap: one asked for
// while another is in flight replaces any waiting one, and the latest score goes out when the flight
// ends. A fight of many kills makes at most two pushes at a time and always sends its last score.
//
// The modes raise a score with RaiseScore(type): one more kill or win, saved and pushed.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/PrefInt.h"
#include "core/PrefString.h"
#include "core/SavedKeys.h"
#include "core/TypeRanking.h"
#include "core/data/Country.h"
#include "core/data/FakeName.h"
#include "meta/leaderboard/LeaderboardData.h"
#include "meta/leaderboard/RegionInfo.h"
#include "meta/leaderboard/Result.h"
#include "meta/leaderboard/UserMetadata.h"
#include "platform/render/Sprite.h"
#include "platform/runtime/Component.h"

class LeaderboardClient;
class UILeaderboard;

class LeaderboardsManager : public Component {
public:
    static LeaderboardsManager* i;

    std::array<std::string, 3> LeaderBoardId{"IO", "BattleRoyal", "Slapking"};  // from the service settings
    int LimitRanking = 500;
    std::array<LeaderboardData, 3> leaderboardData;  // page cache by ranking
    UILeaderboard* uiLeaderboard = nullptr;
    std::array<SpritePtr, 4> bgSprite;  // row backgrounds: the first three places, then every other row
    std::array<SpritePtr, 3> ic_ranks;  // medals of the first three places
    std::array<SpritePtr, 3> ic_rank;   // ranking icons by ranking
    std::vector<SpritePtr> ic_flags;    // named by country code; consumed at start into dicRegion
    Country countries;
    std::vector<SpritePtr> ic_hairs, ic_hands;  // by id
    std::map<TypeRanking, bool> LoadProgreess;
    bool loginComplete = false;
    std::vector<std::pair<std::string, RegionInfo>> dicRegion;  // in the order of ic_flags
    FakeName fakeName;
    std::optional<Result> tempPlayerdata;  // the player's own IO entry
    int genAccount = 100;
    bool testAccountTool = false;     // the number-pad keys act (a setting)
    std::string testAccountPassword;  // a secret: never logged
    UserMetadata metadata;            // the profile last built

    static inline const PrefString customName{SavedKeys::LeaderBoardCustomName};
    static inline const PrefString currentRegion{SavedKeys::LeaderBoardCurrentRegion};
    static inline const PrefInt FirstOpen{SavedKeys::FirstOpen};

    // One more kill or win of a ranking: saved at once, then pushed (not waited on). Works without a
    // manager too (the score is kept and goes out with the next full push).
    static void RaiseScore(TypeRanking type);

    // The operations of the screens and the connectivity watch. Routines are started on this component
    // and may be awaited by other routines (co_await manager->GetData(...)).
    void PushNewDataPlayerToLeaderBoard(TypeRanking type);
    Routine LoginLeaderBoard();
    Routine LoadFirstData();
    Routine UpdateInfoNameOrRegion();
    // True when the push reached the service (also false for a ranking outside the three).
    Routine PushData(TypeRanking type, int32_t score, UserMetadata metaData, bool* reached = nullptr);
    Routine GetData(TypeRanking type, int offset, int limit, bool loadMore);
    Routine GetScoresWithMetadata(TypeRanking type, int offset, int limit);
    Routine GetPlayerScore();

    bool CheckDataAvailable(TypeRanking type) const;
    std::vector<Result> WorldFilter(TypeRanking type) const;
    std::vector<Result> LocalFilter(TypeRanking type) const;
    std::string GetPlayerIndex(const std::vector<Result>& results) const;
    static std::optional<UserMetadata> GetUserMetaData(const std::optional<std::string>& json);
    std::optional<UserMetadata> GetPlayerMetaData() const;
    SpritePtr FindIconFlag(const std::string& nameFlag) const;
    SpritePtr FindIdHair(int idHair) const;
    SpritePtr FindIdHand(int idHand) const;
    const std::vector<DataName>& GetListName(const std::string& name);
    int SizeRegion() const { return static_cast<int>(dicRegion.size()); }
    // Null outside 0..SizeRegion() - 1.
    const RegionInfo* GetInfoRegionByIndex(int index) const;

    // The profile of the hero as it is now: name, country, look and the three scores.
    UserMetadata BuildMetadata() const;
    // The name the screens show for the player: the chosen one, else the service's player name.
    std::string DisplayName() const;
    // The signed-in player's id at the service; empty before signing in.
    std::string PlayerId() const;
    LeaderboardClient* Client() const;
    // Some ranking has a push asked for and not yet answered.
    bool Pushing() const;
    // The developer's test accounts hold the session while they run; the player's pushes wait for them.
    bool sessionLent = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct PushSlot {
        std::optional<std::pair<int32_t, std::string>> waiting;  // score, metadata JSON
        int asked = 0;                                           // pushes asked for so far
        int settled = 0;                                         // pushes covered by a finished flight
        bool flying = false;
        bool lastReached = false;
    };
    Routine FlyPushes(TypeRanking type);
    Routine SignInAnonymously();
    bool signingIn = false;
    std::array<PushSlot, 3> pushes;
};
