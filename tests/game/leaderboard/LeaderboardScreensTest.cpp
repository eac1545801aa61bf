// The leaderboard and profile panels in the running game, driven through their buttons: pages, filters,
// medals, other players' profiles, the pinned own row, and the once-free profile change.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/CurrencyManager.h"
#include "core/GameClock.h"
#include "meta/leaderboard/ChangeInfoUi.h"
#include "meta/leaderboard/ConfirmChangeInfoUI.h"
#include "meta/leaderboard/CountryItems.h"
#include "meta/leaderboard/NameItem.h"
#include "meta/leaderboard/RowCountry.h"
#include "meta/leaderboard/RowName.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "tests/game/leaderboard/RankingsFixture.h"

namespace {

using namespace rankings;

const std::string kPanel = "MainCanvas/MainUI/UILeaderboard/Window/";
const std::string kProfile = "MainCanvas/MainUI/ChangeInfoUi/";

// A path that leads nowhere, or to an object without a Button, also counts as not interactable, so
// a false result does not tell a disabled button from an absent one.
bool Interactable(GameHarness& game, const std::string& path) {
    GameObject* object = game.world().Find(path);
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    return button && button->interactable();
}

// Taps an element found by other means than a path (a recycled row's cell).
void TapObject(GameHarness& game, Component* target) {
    ASSERT_NE(target, nullptr);
    // The layout is brought up to date first, because the tap goes to the centre of the element's
    // rectangle, and a row that was just filled or moved could still have its old one.
    UISystem::Of(game.world())->Layout();
    EventSystem::Of(game.world())
        ->Tap(target->gameObject()->GetComponent<RectTransform>()->WorldRect().center());
    game.StepFrames(1);
}

// A text that is missing or hidden, by itself or through a parent, reads as empty. This is how a
// row that shows a medal in place of its number compares equal to "".
std::string ShownText(Text* text) {
    return text && text->gameObject()->activeInHierarchy() ? text->text : std::string{};
}

// A page holds 100 rows and the list stops at 500 entries. With 249 others there are 250 entries,
// so three pages with 50 rows on the last. With 599 others there are 600 entries, cut to 500, so
// five full pages; the player, in last place, is outside the list and is shown as "500+".
TEST(LeaderboardScreens, PagesFollowTheNumberOfEntriesAndTheOwnRowIsPinnedBelow) {
    struct Case {
        int others;  // all above the player, who scores 0
        int pages;
        int lastPageRows;
        const char* ownRank;
    };
    for (const Case& c : {Case{0, 1, 1, "1"}, Case{249, 3, 50, "250"}, Case{599, 5, 100, "500+"}}) {
        SCOPED_TRACE(c.others);
        GameHarness game;
        // The player's own entry has to be on the board before the others are added, since the
        // expected sizes count it as one more than c.others.
        ASSERT_TRUE(Settled(game));
        OtherPlayers(game).AddMany(c.others);
        UILeaderboard& panel = OpenPanel(game);
        ASSERT_TRUE(PanelLoaded(game, TypeRanking::IO));
        EXPECT_EQ(panel.leaderBoardData.size(), static_cast<size_t>(std::min(c.others + 1, 500)));
        EXPECT_EQ(panel.totalPage, c.pages);
        EXPECT_EQ(panel.RowsOnPage(), std::min(c.others + 1, 100));
        EXPECT_FALSE(Interactable(game, kPanel + "PreviousPageBtn"));
        EXPECT_EQ(Interactable(game, kPanel + "NextPageBtn"), c.pages > 1);
        // The panel opens on page 1, so c.pages - 1 taps lead to the last page; with a single page
        // the loop does not run.
        for (int page = 2; page <= c.pages; ++page)
            ASSERT_TRUE(game.Tap(kPanel + "NextPageBtn"));
        EXPECT_EQ(panel.currentPage, c.pages);
        EXPECT_EQ(game.TextAt(kPanel + "PageText"), std::to_string(c.pages) + "/" + std::to_string(c.pages));
        EXPECT_EQ(panel.RowsOnPage(), c.lastPageRows);
        EXPECT_FALSE(Interactable(game, kPanel + "NextPageBtn"));
        EXPECT_EQ(Interactable(game, kPanel + "PreviousPageBtn"), c.pages > 1);
        // The first row of the last page is the entry after the pages before it.
        ItemUILeaderboard* first = Row(panel, 0);
        ASSERT_NE(first, nullptr);
        // On the only page the first row is first overall and shows a medal, so its number reads
        // as empty. On the last of three pages it is entry 100 * 2 + 1 = 201.
        EXPECT_EQ(ShownText(first->textRanking), c.pages == 1 ? "" : std::to_string(100 * (c.pages - 1) + 1));
        EXPECT_EQ(ShownText(panel.yourRank->textRanking), c.ownRank);
        EXPECT_EQ(panel.yourRank->playerName->text, game.leaderboard().PlayerName());
        EXPECT_EQ(panel.yourRank->score->text, "0");
        // The pinned row stands for the player, so it offers no fight button.
        EXPECT_FALSE(panel.yourRank->fightBtn->gameObject()->activeSelf());
    }
}

// Opening the panel with no service to answer must leave it in its loading state with the list
// hidden, and never trap the player in it.
TEST(LeaderboardScreens, WithNoPageTheIndicatorStaysAndAnEmptyListIsOnePageWithoutRows) {
    GameHarness::Options options;
    options.servicesJson = R"({"leaderboard":{"url":"http://127.0.0.1:9"}})";  // nobody answers there
    GameHarness game(options);
    ASSERT_TRUE(StepUntil(game, [] { return LeaderboardsManager::i != nullptr; }));
    game.Step(2.0f);
    UILeaderboard& panel = OpenPanel(game);
    game.Step(3.0f);
    EXPECT_TRUE(panel.Loading()) << "no page came";
    EXPECT_FALSE(game.IsVisible(kPanel + "ContentWorld"));
    // What the panel shows once an empty page arrives.
    panel.ChangeFillter(1);
    // An empty list still counts as one page, not zero, which leaves both page buttons with
    // nowhere to go.
    EXPECT_EQ(panel.totalPage, 1);
    EXPECT_EQ(panel.RowsOnPage(), 0);
    EXPECT_FALSE(Interactable(game, kPanel + "PreviousPageBtn"));
    EXPECT_FALSE(Interactable(game, kPanel + "NextPageBtn"));
    // It can always be closed.
    ASSERT_TRUE(game.Tap(kPanel + "BackBtn"));
    EXPECT_FALSE(game.IsVisible("MainCanvas/MainUI/UILeaderboard"));
}

// In the world list the order is Hans, Lea, Ayse, Emre and then the player with 0. The country
// filter leaves Ayse, Emre and the player, so Ayse moves from the third medal to the first and
// Emre from no medal to the second.
TEST(LeaderboardScreens, TheCountryFilterGivesTheFirstEntryOfTheCountryTheFirstMedal) {
    GameHarness::Options options;
    options.region = "TR";
    GameHarness game(options);
    ASSERT_TRUE(Settled(game));
    OtherPlayers others(game);
    others.Add(900, Profile("Hans", "de", 900));
    others.Add(800, Profile("Lea", "fr", 800));
    others.Add(700, Profile("Ayse", "tr", 700));
    others.Add(600, Profile("Emre", "tr", 600));
    UILeaderboard& panel = OpenPanel(game);
    ASSERT_TRUE(PanelLoaded(game, TypeRanking::IO));
    LeaderboardsManager* m = LeaderboardsManager::i;
    // Rows are counted from 0, as are the medal sprites, so row 2 carries ic_ranks[2].
    ItemUILeaderboard* third = Row(panel, 2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->playerName->text, "Ayse");
    EXPECT_EQ(third->imageRanking->sprite(), m->ic_ranks[2]) << "third in the world";
    EXPECT_TRUE(Interactable(game, kPanel + "FilterLocalBtn"));
    EXPECT_FALSE(Interactable(game, kPanel + "FilterWorldBtn"));

    ASSERT_TRUE(game.Tap(kPanel + "FilterLocalBtn"));
    EXPECT_TRUE(panel.isLocal);
    EXPECT_FALSE(Interactable(game, kPanel + "FilterLocalBtn"));
    EXPECT_TRUE(Interactable(game, kPanel + "FilterWorldBtn"));
    // The player belongs to this list because the device region was set to TR before the first
    // launch.
    ASSERT_EQ(panel.leaderBoardData.size(), 3u) << "Ayse, Emre and the player";
    struct Expected {
        const char* name;
        int medal;
    };
    for (int index = 0; index < 2; ++index) {
        const Expected e = index == 0 ? Expected{"Ayse", 0} : Expected{"Emre", 1};
        ItemUILeaderboard* row = Row(panel, index);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->playerName->text, e.name);
        EXPECT_TRUE(row->imageRanking->gameObject()->activeSelf());
        EXPECT_EQ(row->imageRanking->sprite(), m->ic_ranks[static_cast<size_t>(e.medal)]);
        EXPECT_EQ(row->bgCard->sprite(), m->bgSprite[static_cast<size_t>(e.medal)]);
        // A medal takes the place of the number, so the text must be switched off and not merely
        // left blank.
        EXPECT_FALSE(row->textRanking->gameObject()->activeSelf());
        EXPECT_EQ(row->ic_flag->sprite()->name, "tr");
    }
    // The pinned row writes the place as a number even within the top three, where a row of the
    // list shows a medal.
    EXPECT_EQ(ShownText(panel.yourRank->textRanking), "3") << "the player's place in the shown list";
}

// Names, countries and ids come from other players' metadata, so odd values must end as plain text
// or as an icon that exists. An unknown country gets the vn flag, and ids are clamped to the icon
// lists.
TEST(LeaderboardScreens, AnotherPlayersProfileIsShownAsTextAndPicturesByLookup) {
    GameHarness game;
    ASSERT_TRUE(Settled(game));
    LeaderboardsManager* m = LeaderboardsManager::i;
    struct Case {
        std::string name;
        std::string country;
        std::string hair;
        std::string hand;
        std::string shownName;
        std::string flag;
        SpritePtr hairIcon;
        SpritePtr handIcon;
    };
    // Names keep at most 15 characters before the dots: 17 letters are cut, 15 are left whole. The
    // third case has 16 characters of several bytes each, which shows that characters are counted
    // and not bytes. Format marks stay as typed and a line break is dropped. For ids, "-3", "abc"
    // and the empty text give the first icon, while "999" and "77" give the last.
    const std::vector<Case> cases = {
        {"ABCDEFGHIJKLMNOPQ", "br", "1", "1", "ABCDEFGHIJKLMNO...", "br", m->ic_hairs[1], m->ic_hands[1]},
        {"ABCDEFGHIJKLMNO", "in", "-3", "abc", "ABCDEFGHIJKLMNO", "in", m->ic_hairs[0], m->ic_hands[0]},
        {"一二三四五六七八九十一二三四五六", "us", "999", "77", "一二三四五六七八九十一二三四五...", "us",
         m->ic_hairs.back(), m->ic_hands.back()},
        {"%s%n{}{0}", "zz", "2", "2", "%s%n{}{0}", "vn", m->ic_hairs[2], m->ic_hands[2]},
        {"line\nbreak", "../../etc/passwd", "", "", "linebreak", "vn", m->ic_hairs[0], m->ic_hands[0]},
    };
    OtherPlayers others(game);
    // Scores fall from 100 to 96 in the order of the cases, so case k lands on row k and the
    // checks below can find it by index.
    for (size_t k = 0; k < cases.size(); ++k) {
        UserMetadata profile = Profile(cases[k].name, cases[k].country, 0);
        profile.idHair = cases[k].hair;
        profile.idHand = cases[k].hand;
        others.Add(static_cast<int>(100 - k), profile);
    }
    // A profile with no chosen name shows the account's name.
    others.Add(50, Profile("", "de", 50));
    UILeaderboard& panel = OpenPanel(game);
    ASSERT_TRUE(PanelLoaded(game, TypeRanking::IO));
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].name);
        ItemUILeaderboard* row = Row(panel, static_cast<int>(k));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->playerName->text, cases[k].shownName);
        EXPECT_EQ(row->ic_flag->sprite()->name, cases[k].flag);
        EXPECT_EQ(row->iconHair->sprite(), cases[k].hairIcon);
        EXPECT_EQ(row->iconHand->sprite(), cases[k].handIcon);
        EXPECT_EQ(row->score->text, CurrencyManager::Convert(static_cast<double>(100 - k)));
        EXPECT_EQ(row->txtNameRank->text, "Enemy Killed");
    }
    // Its score of 50 puts it just below the five cases, on row 5. It was also the sixth account
    // added, and since accounts are numbered from 0 its name is Other5.
    ItemUILeaderboard* unnamed = Row(panel, static_cast<int>(cases.size()));
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->playerName->text, "Other5");

    // Changing the tab saves the chosen board, relabels the score and disables the button of the
    // tab now shown.
    ASSERT_TRUE(game.Tap(kPanel + "TabBtn1"));
    ASSERT_TRUE(PanelLoaded(game, TypeRanking::BattleRoyal));
    EXPECT_EQ(game.SavedInt("boardChecking"), 1);
    EXPECT_EQ(panel.yourRank->txtNameRank->text, "Champion");
    EXPECT_FALSE(Interactable(game, kPanel + "TabBtn1"));
    EXPECT_TRUE(Interactable(game, kPanel + "TabBtn0"));
}

TEST(LeaderboardScreens, OnlyTheFirstProfileChangeIsFreeAndMidnightDoesNotUnlockAnother) {
    // The source reads this variable by reference, so assigning to it later moves the game's
    // clock. It is installed before the game is built so that the first launch already runs on
    // this date, ten seconds before midnight.
    GameClock::LocalDateTime now{2027, 5, 1, 23, 59, 50};
    GameClock::SetSource([&] { return now; });
    GameHarness::Options options;
    options.region = "DE";
    GameHarness game(options);
    ASSERT_TRUE(Settled(game));
    OpenPanel(game);
    ASSERT_TRUE(PanelLoaded(game, TypeRanking::IO));
    ASSERT_TRUE(game.Tap(kPanel + "ProfileBtn"));
    ChangeInfoUi* profile = game.world().FindObjectOfType<ChangeInfoUi>();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->tempName, game.leaderboard().PlayerName()) << "no name chosen yet";
    EXPECT_FALSE(Interactable(game, kProfile + "Window/ConfirmBtn")) << "nothing changed";
    EXPECT_FALSE(Interactable(game, kProfile + "Window/ConfirmAdsBtn"));
    EXPECT_TRUE(game.IsVisible(kProfile + "Window/FreeChange"));
    // The countdown is read after a frame has run, so that the panel has had an update in which to
    // write it.
    game.StepFrames(1);
    EXPECT_EQ(game.TextAt(kProfile + "Window/TimeText"), CurrencyManager::ConvertTime(10));

    // A country from the picker: Italy is the fifth flag, row 1 cell 1.
    ASSERT_TRUE(game.Tap(kProfile + "Window/ChooseRegionBtn"));
    ASSERT_TRUE(game.IsVisible(kProfile + "PopupRegion"));
    // Rows and cells count from 0 with three flags to a row: row 1, cell 1 is index 1 * 3 + 1 = 4,
    // the fifth flag.
    RectTransform* regionRow = profile->listRegion->RowFor(1);
    ASSERT_NE(regionRow, nullptr);
    auto* italy = regionRow->GetComponent<RowCountry>()->countryItems[1];
    EXPECT_EQ(italy->nameFlag->text, "IT");
    TapObject(game, italy->countryBtn);
    EXPECT_EQ(profile->tempRegion, "it");
    EXPECT_FALSE(game.IsVisible(kProfile + "PopupRegion"));
    EXPECT_EQ(game.TextAt(kProfile + "Window/ChooseRegionBtn/FlagSet/Code"), "IT");

    // A name from Italy's suggestions.
    ASSERT_TRUE(game.Tap(kProfile + "Window/ChooseNameBtn"));
    // Entry 1 of the country's list is expected in row 0, cell 1. The list follows the country
    // just picked, although that choice has not been saved yet.
    const std::string suggested = LeaderboardsManager::i->countries.IT[1].Name;
    RectTransform* nameRow = profile->listName->RowFor(0);
    ASSERT_NE(nameRow, nullptr);
    NameItem* second = nameRow->GetComponent<RowName>()->nameItems[1];
    EXPECT_EQ(second->namePlayer->text, suggested);
    TapObject(game, second->nameBtn);
    EXPECT_EQ(profile->tempName, suggested);
    EXPECT_TRUE(Interactable(game, kProfile + "Window/ConfirmBtn"));

    // Confirming takes two steps: this button opens a box that repeats the choice, and the tap on
    // its OK button comes before the saved values are checked.
    ASSERT_TRUE(game.Tap(kProfile + "Window/ConfirmBtn"));
    EXPECT_EQ(game.TextAt(kProfile + "ConfirmChangeInfoUI/Box/NamePlayer"), "Name: " + suggested);
    EXPECT_EQ(game.TextAt(kProfile + "ConfirmChangeInfoUI/Box/NameCountry"), "it");
    ASSERT_TRUE(game.Tap(kProfile + "ConfirmChangeInfoUI/Box/OkBtn"));
    EXPECT_EQ(game.SavedString("leaderBoard_customName"), suggested);
    EXPECT_EQ(game.SavedString("leaderBoard_currentRegion"), "it");
    // A value of 1 means the free change is used up; 0 means that one is available.
    EXPECT_EQ(game.SavedInt("changedInfo"), 1);
    EXPECT_FALSE(game.IsVisible("MainCanvas/MainUI/ChangeInfoUi"));
    EXPECT_TRUE(game.IsVisible("MainCanvas/MainUI/UILeaderboard"));
    // The change reloads the panel and sends the new profile to the service. Both must finish
    // before the entry is read back, or it could still hold the old name and country.
    ASSERT_TRUE(PanelLoaded(game, TypeRanking::IO));
    ASSERT_TRUE(PushesDone(game));
    auto own = game.leaderboard().GetPlayerScoreAsync("IO").get();
    ASSERT_TRUE(own.ok() && own.value->has_value());
    std::optional<UserMetadata> pushed = UserMetadata::Parse((*own.value)->metadata);
    EXPECT_EQ(pushed->customName, suggested);
    EXPECT_EQ(pushed->Country, "it");

    // Past midnight: the countdown starts over, the change stays used.
    now = {2027, 5, 2, 0, 0, 10};
    game.Step(1.0f);
    ASSERT_TRUE(game.Tap(kPanel + "ProfileBtn"));
    EXPECT_EQ(game.TextAt(kProfile + "Window/TimeText"), CurrencyManager::ConvertTime(86390));
    ASSERT_TRUE(game.Tap(kProfile + "Window/RandomInfoBtn"));
    const std::vector<DataName>& italian = LeaderboardsManager::i->countries.IT;
    EXPECT_TRUE(std::any_of(italian.begin(), italian.end(), [&](const DataName& n) {
        return n.Name == profile->tempName;
    })) << "a random name of the chosen country";
    ASSERT_TRUE(game.Tap(kProfile + "Window/ChooseNameBtn"));
    // The random name may happen to equal the saved one. Picking entry 0, which differs from the
    // saved entry 1, makes sure there is a change to confirm, so the disabled button can only mean
    // that the change is used up.
    TapObject(game, profile->listName->RowFor(0)->GetComponent<RowName>()->nameItems[0]->nameBtn);
    ASSERT_NE(profile->tempName, suggested);
    EXPECT_FALSE(Interactable(game, kProfile + "Window/ConfirmBtn")) << "a new day does not free a change";
    EXPECT_TRUE(Interactable(game, kProfile + "Window/ConfirmAdsBtn"));
    EXPECT_TRUE(game.IsVisible(kProfile + "Window/AdsChange"));

    // No advert: nothing unlocks. A watched advert unlocks one more change.
    game.ads().SetReady(AdFormat::Rewarded, false);
    // The button can still be tapped with no advert ready; the tap then gives a notice and leaves
    // the used mark at 1.
    ASSERT_TRUE(game.Tap(kProfile + "Window/ConfirmAdsBtn"));
    game.Step(0.5f);
    EXPECT_EQ(game.SavedInt("changedInfo"), 1);
    const std::vector<std::string> notes = game.Notifications();
    EXPECT_NE(std::find(notes.begin(), notes.end(), "Ads not available"), notes.end());
    game.ads().SetReady(AdFormat::Rewarded, true);
    ASSERT_TRUE(game.Tap(kProfile + "Window/ConfirmAdsBtn"));
    game.Step(0.5f);
    // The reward clears the used mark, so the two buttons trade places: the plain confirm opens up
    // and the advert one closes until the change is spent.
    EXPECT_EQ(game.SavedInt("changedInfo"), 0);
    EXPECT_TRUE(Interactable(game, kProfile + "Window/ConfirmBtn")) << "the advert unlocked one more change";
    EXPECT_FALSE(Interactable(game, kProfile + "Window/ConfirmAdsBtn"));
    // The source refers to a local variable of this test, so it is taken out before that variable
    // goes away.
    GameClock::SetSource({});
}

// Pressing the rankings and profile panels sounds as every other panel does: a click for each press, the
// pop-up's close when one is closed.
TEST(LeaderboardScreens, EveryPressClicksAndClosingAPanelPlaysTheClose) {
    GameHarness game;
    ASSERT_TRUE(Settled(game));
    game.SoundsHeard();
    // Each call takes the sounds heard since the last one, so a second question about the same
    // press would find nothing. The bare SoundsHeard calls throw away earlier sounds, so that a
    // click left over from one press cannot pass for the next.
    auto heard = [&](const char* sound) {
        const std::vector<std::string> sounds = game.SoundsHeard();
        return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
    };
    OpenPanel(game);
    game.StepFrames(1);
    EXPECT_TRUE(heard("Button")) << "opening from the head-up button";
    ASSERT_TRUE(PanelLoaded(game, TypeRanking::IO));
    game.SoundsHeard();
    struct Press {
        std::string path;
        const char* sound;
        bool settle;  // a press that loads again is waited out before the next
    };
    // The order matters, since a button must be on screen to be tapped: the profile button opens
    // the panel that holds the last two buttons. A tab or a filter loads the list again, so those
    // three presses wait for it.
    const Press presses[] = {
        {kPanel + "TabBtn1", "Button", true},
        {kPanel + "FilterLocalBtn", "Button", true},
        {kPanel + "FilterWorldBtn", "Button", true},
        {kPanel + "ProfileBtn", "Button", false},
        {kProfile + "Window/RandomInfoBtn", "Button", false},
        {kProfile + "Window/CloseBtn", "ClosePop", false},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.path);
        ASSERT_TRUE(game.Tap(p.path));
        game.StepFrames(1);
        EXPECT_TRUE(heard(p.sound));
        if (p.settle) {
            // Waits for the opening as well as the loading to end, so the next tap does not meet a
            // panel that is still busy.
            ASSERT_TRUE(StepUntil(
                game, [&] { return !UILeaderboard::i->Opening() && !UILeaderboard::i->Loading(); }));
        }
        game.SoundsHeard();
    }
    OpenPanel(game);
    // The second tab was pressed above, so the panel may come back on BattleRoyal; IO is accepted
    // as well, because this part is only about the closing sound.
    ASSERT_TRUE(PanelLoaded(game, TypeRanking::BattleRoyal) || PanelLoaded(game, TypeRanking::IO));
    game.SoundsHeard();
    ASSERT_TRUE(game.Tap(kPanel + "BackBtn"));
    game.StepFrames(1);
    EXPECT_TRUE(heard("ClosePop")) << "closing the rankings";
}

}  // namespace
