/*
 * Keeps the player's session with the ranking service and a cached page of each ranking. Awake
 * starts the sign-in and Start the first load; the two meet at loginComplete, which the load waits
 * for before it pushes the profile and fetches. Scores are counted on the device first, then go
 * through one push slot per ranking, where PushData leaves the newest value and FlyPushes sends
 * it. Fetched pages land in leaderboardData, which the filters read. While sessionLent is set, new
 * sends and own-entry reads wait.
 */
#include "meta/leaderboard/LeaderboardsManager.h"

#include <algorithm>
#include <cctype>

#include "combat/skins/PlayerSkinManager.h"
#include "core/data/DataController.h"
#include "meta/leaderboard/DataRank.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/PlatformServices.h"
#include "services/CheckInternetReconnect.h"

LeaderboardsManager* LeaderboardsManager::i = nullptr;

namespace {
// When the network comes back, a sign-in that never completed is tried again.
const Hook<void()>::Registration repairSignIn{CheckInternetReconnect::OnReconnect(), [] {
                                                  LeaderboardsManager* manager = LeaderboardsManager::i;
                                                  // If a sign-in is already running, LoginLeaderBoard
                                                  // itself drops this extra call.
                                                  if (manager && !manager->loginComplete)
                                                      manager->StartCoroutine(manager->LoginLeaderBoard());
                                              }};
}  // namespace

namespace {

// The service serves at most this many entries a request; deeper loads take several.
constexpr int kServicePage = 100;

int Index(TypeRanking type) {
    return static_cast<int>(type);
}
// Guards the arrays indexed by ranking, since an enum can carry a value cast from any number.
bool Known(TypeRanking type) {
    return Index(type) >= 0 && Index(type) < TypeRankingCount;
}

// The cast to unsigned char is needed because tolower is undefined for negative char values.
std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

Result ResultOf(const LeaderboardEntry& entry) {
    return {entry.playerId, entry.playerName, entry.rank, entry.score, entry.metadata};
}

}  // namespace

// Looked up on each call and not stored, so it follows the current services; null means the
// rankings are offline.
LeaderboardClient* LeaderboardsManager::Client() const {
    PlatformServices* services = PlatformServices::Current();
    return services ? services->leaderboard.get() : nullptr;
}

// The point is stored on the device before any push, so it counts even without a manager or a
// connection. Pushes carry the total, not the increment, so a missed push is made good by a later
// one.
void LeaderboardsManager::RaiseScore(TypeRanking type) {
    switch (type) {
        case TypeRanking::IO:
            DataRank::ScoreIO += 1;
            break;
        case TypeRanking::BattleRoyal:
            DataRank::ScoreBattleRoyal += 1;
            break;
        case TypeRanking::Slapking:
            DataRank::ScoreSlapking += 1;
            break;
        default:
            Log::Warning("[leaderboard] no ranking {} to raise", Index(type));
            return;
    }
    if (i) i->PushNewDataPlayerToLeaderBoard(type);
}

void LeaderboardsManager::Awake() {
    // The newest client replaces an older one.
    if (i && i != this) Destroy(i->gameObject());
    i = this;
    if (PlatformServices* services = PlatformServices::Current()) {
        LeaderBoardId = services->settings.leaderboardIds;
        genAccount = services->settings.testAccounts;
        testAccountTool = services->settings.testAccountTool;
        testAccountPassword = services->settings.testAccountPassword;
    }
    if (DataController::TablesLoaded()) {
        countries = DataController::Tables().countries;
        fakeName = DataController::Tables().fakename;
    }
    StartCoroutine(LoginLeaderBoard());
}

void LeaderboardsManager::Start() {
    // The flag's sprite name doubles as the country code. Entries keep the order of ic_flags,
    // which is the order GetInfoRegionByIndex serves.
    dicRegion.clear();
    for (const SpritePtr& flag : ic_flags)
        if (flag) dicRegion.emplace_back(flag->name, RegionInfo{flag->name, flag});
    ic_flags.clear();
    for (int type = 0; type < TypeRankingCount; ++type)
        LoadProgreess[static_cast<TypeRanking>(type)] = false;
    StartCoroutine(LoadFirstData());
}

void LeaderboardsManager::OnDestroy() {
    // A manager that was replaced and is destroyed later must not clear the pointer to its
    // successor.
    if (i == this) i = nullptr;
}

Routine LeaderboardsManager::LoginLeaderBoard() {
    LeaderboardClient* client = Client();
    if (!client) {
        Log::Warning("[leaderboard] no leaderboard service; the rankings stay offline");
        co_return;
    }
    // A second call while one signs in would only sign that one out again.
    if (signingIn) co_return;
    signingIn = true;
    Online<> ready = co_await Await(client->InitializeAsync());
    // A failed initialisation does not stop the attempt; the result of the sign-in below decides
    // loginComplete.
    if (!ready.ok()) Log::Warning("[leaderboard] initialisation failed: {}", ready.error->Text());
    const std::string device = DeviceInfo::RegionCode();
    // The device region is only a first default, stored in lower case ("US" becomes "us"); a
    // region chosen earlier is kept.
    if (currentRegion.Get().empty()) currentRegion = Lower(device);
    Log::Debug("[leaderboard] region:{}", device);
    if (client->IsSignedIn()) co_await Await(client->SignOutAsync());
    co_await SignInAnonymously();
    // Reached after success and failure alike, so a reconnect can start another attempt.
    signingIn = false;
}

// On failure loginComplete stays as it was, and routines waiting for it go on waiting until a
// later attempt succeeds.
Routine LeaderboardsManager::SignInAnonymously() {
    LeaderboardClient* client = Client();
    Online<> signedIn = co_await Await(client->SignInAnonymouslyAsync());
    if (signedIn.ok()) {
        Log::Debug("[leaderboard] Signed in as: {}", client->PlayerId());
        loginComplete = true;
    } else {
        Log::Warning("[leaderboard] sign-in failed: {}", signedIn.error->Text());
    }
}

Routine LeaderboardsManager::UpdateInfoNameOrRegion() {
    co_await Until([this] { return loginComplete; });
    // Built only after the wait, so scores raised and skins changed before the sign-in are
    // included.
    metadata = BuildMetadata();
    co_await PushData(TypeRanking::IO, DataRank::ScoreIO, metadata);
    co_await PushData(TypeRanking::BattleRoyal, DataRank::ScoreBattleRoyal, metadata);
    co_await PushData(TypeRanking::Slapking, DataRank::ScoreSlapking, metadata);
    // Read after the three pushes have settled, so the own entry can reflect the profile just
    // sent.
    co_await GetPlayerScore();
}

Routine LeaderboardsManager::LoadFirstData() {
    co_await UpdateInfoNameOrRegion();
    // Set once the first pushes have settled, whether or not they succeeded.
    FirstOpen = 1;
    co_await RealSeconds(1.0f);
    co_await GetData(TypeRanking::IO, 0, 100, false);
    co_await GetData(TypeRanking::BattleRoyal, 0, 100, false);
    co_await GetData(TypeRanking::Slapking, 0, 100, false);
    co_await GetData(TypeRanking::IO, 0, 100, false);
}

void LeaderboardsManager::PushNewDataPlayerToLeaderBoard(TypeRanking type) {
    if (!Known(type)) return;
    if (!Client()) {
        Log::Warning("[leaderboard] leader board push new data error:{}", "no leaderboard service");
        return;
    }
    // Before the sign-in the score waits on the device: the first full push after it takes it along.
    if (!loginComplete) return;
    metadata = BuildMetadata();
    // Started without waiting for the outcome; several quick calls merge in the ranking's slot.
    StartCoroutine(PushData(type, DataRank::Score(type), metadata));
}

// Leaves the score in the ranking's slot, takes a ticket and waits until that ticket is settled.
// An unsent value is overwritten by a newer one. For example, while ask 1 is in flight, asks 2 and
// 3 arrive: 3 replaces 2, the next flight covers up to 3, and both waiters resume together.
Routine LeaderboardsManager::PushData(TypeRanking type, int32_t score, UserMetadata metaData, bool* reached) {
    // Cleared first, so a push that returns early is reported as not reached.
    if (reached) *reached = false;
    if (!Known(type) || !Client()) co_return;
    PushSlot& slot = pushes[Index(type)];
    slot.waiting = std::make_pair(score, metaData.ToJson());
    const int mine = ++slot.asked;
    // One sender per ranking: a running FlyPushes picks up the new value on its next turn.
    if (!slot.flying) StartCoroutine(FlyPushes(type));
    co_await Until([&slot, mine] { return slot.settled >= mine; });
    if (reached) *reached = slot.lastReached;
}

// Empties one ranking's slot, one request at a time, so an older score can't overtake a newer one.
Routine LeaderboardsManager::FlyPushes(TypeRanking type) {
    PushSlot& slot = pushes[Index(type)];
    slot.flying = true;
    while (slot.waiting) {
        // Waits before taking the value, so asks made while the session is lent can still replace
        // it.
        co_await Until([this] { return !sessionLent; });
        auto [score, json] = std::move(*slot.waiting);
        slot.waiting.reset();
        // Noted before the request: asks that arrive during the flight are not part of it and must
        // wait for the next one.
        const int covers = slot.asked;
        LeaderboardClient* client = Client();
        if (!client) break;
        Online<LeaderboardEntry> pushed =
            co_await Await(client->AddScoreAsync(LeaderBoardId[Index(type)], score, std::move(json)));
        // A failed push is not repeated here; the total remains on the device for the next one.
        if (!pushed.ok()) Log::Warning("[leaderboard] Add Error: {}", pushed.error->Text());
        // Must be set before settled, because a waiter reads it as soon as its ticket is covered.
        slot.lastReached = pushed.ok();
        slot.settled = covers;
    }
    // Matters when the loop broke off for lack of a client: asks still open are released instead
    // of waiting forever.
    slot.settled = slot.asked;
    slot.flying = false;
}

Routine LeaderboardsManager::GetData(TypeRanking type, int offset, int limit, bool loadMore) {
    if (!Known(type)) co_return;
    Log::Debug("[leaderboard] start get data {}", ToString(type));
    // Lowered before the fetch and raised only by a complete one, so after a failure it stays
    // false.
    LoadProgreess[type] = false;
    // The cache holds an entry for every ranking from the start, so both ways fetch.
    (void)loadMore;
    co_await GetScoresWithMetadata(type, offset, limit);
}

// Collects the requested range in a local page and replaces the cache only at the end. With offset
// 0 and limit 250 it asks for 100, 100 and 50 entries.
Routine LeaderboardsManager::GetScoresWithMetadata(TypeRanking type, int offset, int limit) {
    LeaderboardClient* client = Client();
    if (!client || !Known(type)) co_return;
    LeaderboardData page;
    page.limit = limit;
    for (int from = offset; from < offset + limit;) {
        const int ask = std::min(kServicePage, offset + limit - from);
        Online<LeaderboardPage> part =
            co_await Await(client->GetScoresAsync(LeaderBoardId[Index(type)], from, ask));
        if (!part.ok()) {
            Log::Warning("[leaderboard] load of {} failed: {}", ToString(type), part.error->Text());
            // Leaving here discards the parts already fetched and keeps the previous cached page.
            co_return;
        }
        page.total = part.value->total;
        for (const LeaderboardEntry& entry : part.value->results)
            page.results.push_back(ResultOf(entry));
        // Fewer entries than asked for means the ranking has ended, so no further request is made.
        if (static_cast<int>(part.value->results.size()) < ask) break;
        from += ask;
    }
    // The page is stored before the progress flag goes up, so whoever sees the flag finds the new
    // data.
    leaderboardData[Index(type)] = std::move(page);
    LoadProgreess[type] = true;
    Log::Debug("[leaderboard] load done {}", ToString(type));
    co_await GetPlayerScore();
}

Routine LeaderboardsManager::GetPlayerScore() {
    LeaderboardClient* client = Client();
    if (!client) co_return;
    // While a test account holds the session its entry is not the player's.
    co_await Until([this] { return !sessionLent; });
    // Only the first ranking is asked, so the rank and score kept here belong to it; the own row
    // takes its score from DataRank instead.
    Online<std::optional<LeaderboardEntry>> own =
        co_await Await(client->GetPlayerScoreAsync(LeaderBoardId[0]));
    // A failed request and a player without an entry end the same way: the old entry is dropped,
    // and DisplayName falls back to the stored choice.
    if (own.ok() && own.value->has_value())
        tempPlayerdata = ResultOf(**own.value);
    else
        tempPlayerdata.reset();
}

// The ticket comparison also catches an ask whose sender has not yet marked itself as flying.
bool LeaderboardsManager::Pushing() const {
    for (const PushSlot& slot : pushes)
        if (slot.flying || slot.settled < slot.asked) return true;
    return false;
}

// The total is 0 before the first load too, so an unloaded ranking and an empty one look the same
// here.
bool LeaderboardsManager::CheckDataAvailable(TypeRanking type) const {
    return Known(type) && leaderboardData[Index(type)].total != 0;
}

std::vector<Result> LeaderboardsManager::WorldFilter(TypeRanking type) const {
    return Known(type) ? leaderboardData[Index(type)].results : std::vector<Result>{};
}

// Filters the cached page, not the whole ranking, and keeps its order. Entries whose profile can't
// be parsed belong to no country and are left out.
std::vector<Result> LeaderboardsManager::LocalFilter(TypeRanking type) const {
    std::vector<Result> local;
    const std::string region = currentRegion;
    for (const Result& result : WorldFilter(type)) {
        std::optional<UserMetadata> profile = UserMetadata::Parse(result.metadata);
        if (profile && profile->Country == region) local.push_back(result);
    }
    return local;
}

std::string LeaderboardsManager::PlayerId() const {
    LeaderboardClient* client = Client();
    return client ? client->PlayerId() : std::string{};
}

// Gives the 1-based place in the list passed in, not the service's rank: a match at index 4
// returns "5". When signed out or not in the list, it returns LimitRanking followed by a plus.
std::string LeaderboardsManager::GetPlayerIndex(const std::vector<Result>& results) const {
    const std::string me = PlayerId();
    if (!me.empty())
        for (size_t index = 0; index < results.size(); ++index)
            if (results[index].playerId == me) return std::to_string(index + 1);
    return std::to_string(LimitRanking) + "+";
}

std::optional<UserMetadata> LeaderboardsManager::GetUserMetaData(const std::optional<std::string>& json) {
    return UserMetadata::Parse(json);
}

std::optional<UserMetadata> LeaderboardsManager::GetPlayerMetaData() const {
    return tempPlayerdata ? UserMetadata::Parse(tempPlayerdata->metadata) : std::nullopt;
}

// The match is exact, including case. An unknown code gets the "vn" flag, or null if that one is
// not loaded either.
SpritePtr LeaderboardsManager::FindIconFlag(const std::string& nameFlag) const {
    SpritePtr fallback;
    for (const auto& [code, region] : dicRegion) {
        if (code == nameFlag) return region.icon;
        if (code == "vn") fallback = region.icon;
    }
    return fallback;
}

namespace {
SpritePtr Clamped(const std::vector<SpritePtr>& icons, int id) {
    if (icons.empty()) return nullptr;
    // An id outside the list takes the nearest end: with 12 icons, 40 gives the last and -1 the
    // first. The empty check above is required, since clamp needs its low bound not above its high
    // one.
    return icons[static_cast<size_t>(std::clamp(id, 0, static_cast<int>(icons.size()) - 1))];
}
}  // namespace

SpritePtr LeaderboardsManager::FindIdHair(int idHair) const {
    return Clamped(ic_hairs, idHair);
}
SpritePtr LeaderboardsManager::FindIdHand(int idHand) const {
    return Clamped(ic_hands, idHand);
}

const std::vector<DataName>& LeaderboardsManager::GetListName(const std::string& name) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::vector<DataName> none;
    const std::string code = Lower(name);
    static constexpr std::array<const char*, 9> kOwn{"br", "in", "us", "de", "it", "gb", "tr", "fr", "id"};
    // Any other code draws a list; "US" twice as likely and "VN" never, as the lists were authored.
    static constexpr std::array<const char*, 10> kDrawn{"BR", "IN", "US", "DE", "IT",
                                                        "GB", "TR", "FR", "ID", "US"};
    std::string pick;
    // The tables are looked up by upper-case code, so "br" and "Br" both end as "BR". A code
    // outside kOwn draws anew on each call, so two calls may give different lists.
    if (std::find(kOwn.begin(), kOwn.end(), code) != kOwn.end()) {
        for (char c : code)
            pick += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else {
        pick = kDrawn[static_cast<size_t>(world()->random.Range(0, 10))];
    }
    const std::vector<DataName>* list = countries.Find(pick);
    return list ? *list : none;
}

const RegionInfo* LeaderboardsManager::GetInfoRegionByIndex(int index) const {
    // The pointer returned below leads into dicRegion and holds only until that list is rebuilt.
    if (index < 0 || index >= SizeRegion()) return nullptr;
    return &dicRegion[static_cast<size_t>(index)].second;
}

UserMetadata LeaderboardsManager::BuildMetadata() const {
    // The hero's skin manager holds its ids; without a hero they are read where it keeps them.
    const PlayerSkinManager* skin = world() ? world()->FindObjectOfType<PlayerSkinManager>(true) : nullptr;
    // Takes a member of the skin manager and the matching saved key: with a hero the id comes from
    // the member, otherwise from PlayerPrefs, with 0 when nothing was saved.
    auto id = [skin](const PrefInt PlayerSkinManager::*field, std::string_view key) {
        return std::to_string(skin ? (skin->*field).Get() : PlayerPrefs::GetInt(key, 0));
    };
    UserMetadata m;
    m.customName = customName;
    m.Country = currentRegion;
    m.idHair = id(&PlayerSkinManager::idHair, SavedKeys::PlayerIdHair);
    m.idShirt = id(&PlayerSkinManager::idShirt, SavedKeys::PlayerIdShirt);
    m.idShoes = id(&PlayerSkinManager::idShoes, SavedKeys::PlayerIdShoes);
    m.idPant = id(&PlayerSkinManager::idPants, SavedKeys::PlayerIdPants);
    m.idHand = id(&PlayerSkinManager::idHands, SavedKeys::PlayerIdHands);
    // Each profile carries all three scores, whichever ranking it is pushed to.
    m.scoreIO = std::to_string(DataRank::ScoreIO.Get());
    m.scoreBattleRoyal = std::to_string(DataRank::ScoreBattleRoyal.Get());
    m.scoreSlapking = std::to_string(DataRank::ScoreSlapking.Get());
    return m;
}

// Tries the names in order: the one in the uploaded profile, the service's name on the entry, the
// choice stored on the device, then the client's player name. The result is empty only when all of
// these are missing.
std::string LeaderboardsManager::DisplayName() const {
    if (tempPlayerdata) {
        std::optional<UserMetadata> own = UserMetadata::Parse(tempPlayerdata->metadata);
        if (own && !own->customName.empty()) return own->customName;
        if (!tempPlayerdata->playerName.empty()) return tempPlayerdata->playerName;
    }
    const std::string chosen = customName;
    if (!chosen.empty()) return chosen;
    LeaderboardClient* client = Client();
    return client ? client->PlayerName() : std::string{};
}
