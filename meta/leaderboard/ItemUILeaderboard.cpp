/*
 * Fills one row of the leaderboard, by one of two paths. A list row enters at onUpdateItem, which
 * turns its cell index into a position in the panel's data and passes that entry to Show. The
 * pinned own row is filled by ShowOwn, which takes the name from the player's online entry but the
 * look and score from the device. Both paths need the manager for sprites and the panel for the
 * current ranking, and leave the row as it was when either is absent.
 */
#include "meta/leaderboard/ItemUILeaderboard.h"

#include <charconv>

#include "core/CurrencyManager.h"
#include "meta/leaderboard/DataRank.h"
#include "meta/leaderboard/LeaderboardsManager.h"
#include "meta/leaderboard/UILeaderboard.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// The id a profile names, 0 when it is not a number.
int IdOf(const std::string& text) {
    // The whole text must be a number: "12" gives 12, while "12a", an empty text or a value too
    // large for int gives 0. A negative number passes and is clamped later by FindIdHair or
    // FindIdHand.
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

const char* ScoreLabel(TypeRanking type) {
    return type == TypeRanking::BattleRoyal ? "Champion" : "Enemy Killed";
}

void Picture(Image* image, const SpritePtr& sprite, bool nativeSize) {
    if (!image) return;
    image->SetSprite(sprite);
    // A null sprite is still assigned above, which clears the old picture of a recycled row, but
    // it has no size to take.
    if (nativeSize && sprite) image->SetNativeSize();
}

void Say(Text* text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

void ItemUILeaderboard::onUpdateItem(int index) {
    UILeaderboard* panel = UILeaderboard::i;
    if (isYour || !panel || panel->leaderBoardData.empty() || index >= 500 || index < 0) return;
    // Pages count from 1, so page 1 adds nothing and index 4 on page 3 is position 4 + 2 *
    // kPageRows.
    const int position = index + UILeaderboard::kPageRows * (panel->currentPage - 1);
    // The last page may be shorter than the list; cells past its end keep what they showed.
    if (position >= static_cast<int>(panel->leaderBoardData.size())) return;
    Show(position, panel->leaderBoardData[static_cast<size_t>(position)]);
}

void ItemUILeaderboard::Show(int position, const Result& entry) {
    LeaderboardsManager* manager = LeaderboardsManager::i;
    UILeaderboard* panel = UILeaderboard::i;
    if (!manager || !panel) return;
    const bool podium = position >= 0 && position < 3;
    // Places 0 to 2 have a card each; position 3 and everything below share sprite 3.
    if (bgCard) bgCard->SetSprite(manager->bgSprite[static_cast<size_t>(podium ? position : 3)]);
    if (imageRanking) {
        imageRanking->gameObject()->SetActive(podium);
        if (podium) Picture(imageRanking, manager->ic_ranks[static_cast<size_t>(position)], true);
    }
    if (textRanking) {
        textRanking->gameObject()->SetActive(!podium);
        textRanking->text = std::to_string(position + 1);
    }
    const int type = static_cast<int>(panel->typeRanking);
    Picture(ic_rank, manager->ic_rank[static_cast<size_t>(type)], true);
    Say(txtNameRank, ScoreLabel(panel->typeRanking));

    // Another player's profile: shown as text and pictures picked by lookup, nothing more.
    std::optional<UserMetadata> profile = LeaderboardsManager::GetUserMetaData(entry.metadata);
    // An entry whose profile is absent or unreadable still gets a row, drawn from a default
    // profile.
    const UserMetadata shown = profile.value_or(UserMetadata{});
    Picture(ic_flag, manager->FindIconFlag(shown.Country), false);
    const int hand = IdOf(shown.idHand);
    Picture(iconHair, manager->FindIdHair(IdOf(shown.idHair)), true);
    Picture(iconHand, manager->FindIdHand(hand), true);
    Log::Debug("[leaderboard] idhand: {}", hand);
    Say(playerName,
        CurrencyManager::TrimText(shown.customName.empty() ? entry.playerName : shown.customName));
    Say(score, CurrencyManager::Convert(entry.score));
    if (fightBtn) fightBtn->gameObject()->SetActive(false);
}

void ItemUILeaderboard::ShowOwn() {
    LeaderboardsManager* manager = LeaderboardsManager::i;
    UILeaderboard* panel = UILeaderboard::i;
    // The name below falls back to tempPlayerdata, so it must hold an entry before anything is
    // touched.
    if (!manager || !panel || !manager->tempPlayerdata) return;
    if (imageRanking) imageRanking->gameObject()->SetActive(false);
    if (textRanking) {
        textRanking->gameObject()->SetActive(true);
        // The place is counted within the list now shown, so it changes with the filter; a player
        // outside that list gets the limit with a plus.
        textRanking->text = manager->GetPlayerIndex(panel->leaderBoardData);
    }
    if (bgCard) bgCard->SetSprite(manager->bgSprite[3]);
    Say(txtNameRank, ScoreLabel(panel->typeRanking));
    std::optional<UserMetadata> own = manager->GetPlayerMetaData();
    const std::string name =
        own && !own->customName.empty() ? own->customName : manager->tempPlayerdata->playerName;
    Say(playerName, CurrencyManager::TrimText(name));
    // Built from the current skin ids instead of the uploaded profile, so a new look shows before
    // it has been pushed.
    const UserMetadata look = manager->BuildMetadata();
    Picture(iconHair, manager->FindIdHair(IdOf(look.idHair)), true);
    Picture(iconHand, manager->FindIdHand(IdOf(look.idHand)), true);
    Picture(ic_flag, manager->FindIconFlag(LeaderboardsManager::currentRegion), false);
    Picture(ic_rank, manager->ic_rank[static_cast<size_t>(panel->typeRanking)], true);
    if (fightBtn) fightBtn->gameObject()->SetActive(false);
    Say(score, CurrencyManager::Convert(static_cast<double>(DataRank::Score(panel->typeRanking))));
}
