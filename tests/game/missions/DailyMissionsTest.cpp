/*
 * Tests of the daily missions, from the draw and its saved keys through progress, claiming and the
 * rewarded reset to the panel rows that show them. The fixture fixes the clock at 5 March, steps
 * past loading and removes the missions the scene built; a test then writes saved keys, calls
 * BuildMissions and works the panel by taps on scene paths. The save has to be arranged before the
 * build, because the controller reads it when it starts. Mission 9 counts play time and heads the
 * draw. Rows and saved keys count from 1, the lists behind them from 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/missions/MissionsBuilder.h"
#include "core/EventDispatcher.h"
#include "core/GameClock.h"
#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "core/UIController.h"
#include "core/data/DataController.h"
#include "core/ui/NotiNoAds.h"
#include "meta/missions/DailyTaskController.h"
#include "meta/missions/DailyTaskPopUp.h"
#include "meta/missions/InfoDailyTask.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/runtime/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"
#include "tests/harness/GameHarness.h"

namespace {

constexpr const char* kPanel = "MainCanvas/MainUI/DailyTaskPopUp";
constexpr const char* kOpen = "MainCanvas/HUD/BtnMission";

// Rows count from 1 here, so RowPath(2, "BtnClaim") ends in "/TaskList/Task2/BtnClaim".
std::string RowPath(int row, const char* element) {
    return std::string(kPanel) + "/Window/TaskList/Task" + std::to_string(row) + "/" + element;
}

// The year is the same for all dates, so two cases differ only in the fields they name.
GameClock::LocalDateTime Day(int month, int day, int hour = 12, int minute = 0, int second = 0) {
    return {2027, month, day, hour, minute, second};
}

class DailyMissionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is fixed before the first step because the game reads the day while it starts.
        SetClock(Day(3, 5));
        game.Step(5.5f);
        RemoveSceneMissions();
    }
    // The game scene builds its own missions at start; the tests build theirs after arranging the save.
    void RemoveSceneMissions() {
        World& world = game.world();
        if (DailyTaskController* scene = DailyTaskController::i) {
            // The panel hangs under the canvas and not under the controller, so it is destroyed on
            // its own, and first, while the controller can still lead to it.
            if (scene->dailyTaskPopUp) world.Destroy(scene->dailyTaskPopUp->gameObject());
            world.Destroy(scene->gameObject());
        }
        // BuildMissions makes this button anew at the kOpen path; the old one has to go so that
        // the path names a single object.
        if (UIController::i && UIController::i->misson) world.Destroy(UIController::i->misson);
        // Gives the removals a frame to complete before a test counts root objects or builds
        // again.
        game.StepFrames(1);
    }
    // The source is static and would otherwise carry the fixed time into later tests.
    void TearDown() override { GameClock::SetSource({}); }

    void SetClock(GameClock::LocalDateTime now) {
        // The time is captured by value, so the clock stands still until it is set again, however
        // far the game is stepped.
        GameClock::SetSource([now] { return now; });
    }

    // Until the game scene builds the missions itself, build them the way a scene does: inside one build.
    void BuildMissions() {
        World& world = game.world();
        GameObject* canvas = world.Find("MainCanvas");
        // An ASSERT in a helper returns from the helper alone; the calling test runs on with the
        // failure recorded.
        ASSERT_NE(canvas, nullptr);
        world.Instantiate(Template{"TestMissions", [canvas](GameObject& root) {
                                       MissionsBuilder::Build(*root.world(),
                                                              canvas->GetComponent<RectTransform>());
                                   }});
        // The new components start in this frame, and the controller takes up the saved missions
        // then.
        game.StepFrames(1);
        ASSERT_NE(DailyTaskController::i, nullptr);
        ASSERT_NE(DailyTaskController::i->dailyTaskPopUp, nullptr);
    }
    // A player starting the game again: the scene's own missions read what the last run saved.
    void Relaunch() {
        game.Restart();
        game.Step(5.5f);
        ASSERT_NE(DailyTaskController::i, nullptr);
    }
    // Today's missions as saved, before the controller starts.
    void SaveToday(std::vector<int> ids, int day = 5) {
        // The saved day must equal the clock's day, or the controller would draw new missions over
        // these ids. The default of 5 matches the date set in SetUp.
        PlayerPrefs::SetInt(SavedKeys::TimeSelectedTodayTask, day);
        for (size_t k = 0; k < ids.size(); ++k)
            PlayerPrefs::SetInt(SavedKeys::CurrentIdDailyTask(static_cast<int>(k) + 1), ids[k]);
    }

    DailyTaskController& daily() { return *DailyTaskController::i; }
    // Turns the row number into a list index, so Row(2) is taskList[1]. A row that does not exist
    // throws instead of reading past the end.
    InfoDailyTask& Row(int row) { return *daily().dailyTaskPopUp->taskList.at(row - 1); }
    int Progress(int id) { return game.SavedInt(SavedKeys::CurrentProgressTask(id)); }
    const DataTask& Task(int id) { return DataController::Tables().dataDailyTask.data.at(id); }
    void OpenPanel() {
        ASSERT_TRUE(game.Tap(kOpen));
        ASSERT_TRUE(game.IsVisible(kPanel));
    }
    std::vector<std::string> Notifications() {
        std::vector<std::string> texts;
        for (NotiNoAds* n : game.world().FindObjectsOfType<NotiNoAds>())
            texts.push_back(n->text ? n->text->text : std::string());
        return texts;
    }
    bool Notified(const std::string& text) {
        const auto all = Notifications();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    // Counts from the start of the run, so callers compare the number before and after a tap.
    size_t ShowsAt(const std::string& placement) {
        size_t n = 0;
        for (const auto& show : game.ads().shows())
            if (show.placement == placement) ++n;
        return n;
    }

    GameHarness game;
};

TEST_F(DailyMissionsTest, FirstLaunchDrawsThePlayTimeRowAndDistinctMissions) {
    Observer::EventDispatcher::Instance();  // the bus is made on first use; count it in the roots before
    const size_t roots = game.world().RootObjects().size();
    BuildMissions();
    // The test's build root and the controller; every interface element stays under the canvas.
    EXPECT_EQ(game.world().RootObjects().size(), roots + 2);
    const auto& ids = daily().dailyTasks;
    ASSERT_EQ(ids.size(), static_cast<size_t>(MissionsBuilder::kRows));
    EXPECT_EQ(ids[0], 9);
    // Leaves out the fixed first row. A set drops duplicates, so its size equals the number of
    // remaining rows only if their ids all differ.
    std::set<int> others(ids.begin() + 1, ids.end());
    EXPECT_EQ(others.size(), ids.size() - 1) << "no id twice";
    for (int id : others)
        EXPECT_TRUE(id >= 0 && id <= 8) << id;
    EXPECT_EQ(game.SavedInt(SavedKeys::TimeSelectedTodayTask), 5);
    for (size_t k = 0; k < ids.size(); ++k)
        EXPECT_EQ(game.SavedInt(SavedKeys::CurrentIdDailyTask(static_cast<int>(k) + 1)), ids[k]);
    EXPECT_FALSE(game.IsVisible(kPanel)) << "the panel waits until opened";
    ASSERT_NE(UIController::i, nullptr);
    EXPECT_EQ(UIController::i->misson, game.world().Find(kOpen)) << "registered as the missions group";
    OpenPanel();
    EXPECT_EQ(game.TextAt(RowPath(1, "Title")), Task(9).name);
    EXPECT_EQ(game.TextAt(RowPath(1, "Content")), "今天游戏600秒") << "each # replaced by the goal";
    EXPECT_FALSE(game.log().Contains("[missions]"));
    EXPECT_FALSE(game.log().Contains("unknown sprite")) << "every mission icon is registered";
}

TEST_F(DailyMissionsTest, TheDrawHoldsForTheDayOfTheMonthAndIsRedrawnOnAnotherDay) {
    BuildMissions();
    // A copy and not a reference, because each relaunch below replaces the controller that owns
    // the list.
    const std::vector<int> first = daily().dailyTasks;
    // Gives one drawn mission a progress of 1, so that both keeping and resetting can be seen
    // later.
    DailyTaskController::UpdateDailyTaskProgress(1, first[1]);
    struct Case {
        const char* what;
        GameClock::LocalDateTime when;
        bool kept;
    };
    // The cases run in order on one save. 5 March to 5 May keeps the missions because only the day
    // number is compared, 5 with 5; 6 May differs from the saved 5 and draws again.
    const Case cases[] = {
        {"later the same day", Day(3, 5, 23, 59, 59), true},
        {"the same day of a later month", Day(5, 5, 8), true},
        {"the next day", Day(5, 6, 0, 0, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetClock(c.when);
        Relaunch();
        EXPECT_EQ(game.SavedInt(SavedKeys::TimeSelectedTodayTask), c.when.day);
        EXPECT_EQ(daily().SelectedTodayTask, c.kept);
        if (c.kept) {
            EXPECT_EQ(daily().dailyTasks, first);
            EXPECT_EQ(Progress(first[1]), 1) << "progress kept";
        } else {
            EXPECT_EQ(daily().dailyTasks[0], 9);
            // Looked up by mission id, so the check holds whether or not the new draw contains
            // that mission again.
            EXPECT_EQ(Progress(first[1]), 0) << "a new day starts from zero";
        }
    }
}

TEST_F(DailyMissionsTest, ProgressCountsForAnyIdAndTheRowCapsAtTheGoal) {
    // With these ids row 2 shows mission 0, row 3 mission 1 and row 4 mission 2.
    SaveToday({9, 0, 1, 2});
    BuildMissions();
    ASSERT_EQ(daily().dailyTasks, (std::vector<int>{9, 0, 1, 2}));
    OpenPanel();
    // Taken from the table, so the expected texts follow the goal if it is changed. The checks
    // below need a goal above 2.
    const int goal = static_cast<int>(Task(0).goal);
    DailyTaskController::UpdateDailyTaskProgress(1, 0);
    DailyTaskController::UpdateDailyTaskProgress(1, 0);
    EXPECT_EQ(Progress(0), 2);
    EXPECT_EQ(game.TextAt(RowPath(2, "Bar/Progress")), "2/" + std::to_string(goal));
    EXPECT_EQ(Progress(1), 0) << "a magic beat is mission 0, not mission 1";
    EXPECT_NEAR(Row(2).fillProgress->fillAmount(), 2.0f / goal, 1e-5f);
    EXPECT_FALSE(Row(2).canTake);

    DailyTaskController::UpdateDailyTaskProgress(1, 5);
    EXPECT_EQ(Progress(5), 1) << "missions not drawn today still count";

    // Stores 7 above the goal, and the update makes it 8. Refilling the row then writes the goal
    // itself back to the save, as the progress check below shows.
    PlayerPrefs::SetInt(SavedKeys::CurrentProgressTask(0), goal + 7);
    DailyTaskController::UpdateDailyTaskProgress(1, 0);
    EXPECT_EQ(game.TextAt(RowPath(2, "Bar/Progress")), std::to_string(goal) + "/" + std::to_string(goal));
    EXPECT_EQ(Progress(0), goal) << "capped when the row is refilled";
    EXPECT_FLOAT_EQ(Row(2).fillProgress->fillAmount(), 1.0f);
    EXPECT_TRUE(Row(2).canTake);
    EXPECT_TRUE(game.IsVisible("MainCanvas/HUD/BtnMission/CanTake")) << "badge while claimable";

    // An id without a table entry is logged and must not bring the game down.
    DailyTaskController::UpdateDailyTaskProgress(1, 42);
    EXPECT_TRUE(game.log().Contains("[missions] progress for unknown mission id 42"));
}

TEST_F(DailyMissionsTest, ClaimingPaysEachRewardKindOnce) {
    SaveToday({9, 0, 1, 2});  // gem, exp, shard
    BuildMissions();
    OpenPanel();
    ASSERT_NE(GameManager::i, nullptr);
    ASSERT_NE(GameManager::i->player, nullptr);

    // Not finished yet: refused with the notification, nothing paid or marked.
    const double gemsBefore = GameManager::gems();
    ASSERT_TRUE(game.Tap(RowPath(2, "BtnClaim")));
    EXPECT_TRUE(Notified("先完成任务"));
    EXPECT_EQ(GameManager::gems(), gemsBefore);
    EXPECT_EQ(game.SavedInt(SavedKeys::IsTakenTask(0)), 0);

    for (int id : {0, 1, 2})
        PlayerPrefs::SetInt(SavedKeys::CurrentProgressTask(id), static_cast<int>(Task(id).goal));
    // The progress was written straight to the save, which the rows do not notice by themselves;
    // this call refills them so that they become claimable.
    daily().dailyTaskPopUp->CheckDailyTask();
    EXPECT_TRUE(game.IsVisible("MainCanvas/HUD/BtnMission/CanTake"));

    const int shardsBefore = GameManager::shards();
    // Experience can carry over into a new level, so the check below accepts a change in either
    // the amount or the level.
    const std::string expBefore = game.SavedString(SavedKeys::ExpCurrent, "0");
    const int levelBefore = game.SavedInt(SavedKeys::LevelCurrent);
    ASSERT_TRUE(game.Tap(RowPath(2, "BtnClaim")));
    ASSERT_TRUE(game.Tap(RowPath(3, "BtnClaim")));
    ASSERT_TRUE(game.Tap(RowPath(4, "BtnClaim")));
    EXPECT_DOUBLE_EQ(GameManager::gems(), gemsBefore + Task(0).reward);
    EXPECT_EQ(GameManager::shards(), shardsBefore + static_cast<int>(Task(2).reward));
    EXPECT_TRUE(game.SavedString(SavedKeys::ExpCurrent, "0") != expBefore ||
                game.SavedInt(SavedKeys::LevelCurrent) != levelBefore)
        << "experience paid";
    for (int row : {2, 3, 4}) {
        SCOPED_TRACE(row);
        // Row 2 is list index 1, which holds mission 0, the id its taken flag is saved under.
        EXPECT_EQ(game.SavedInt(SavedKeys::IsTakenTask(daily().dailyTasks[row - 1])), 1);
        EXPECT_TRUE(game.IsVisible(RowPath(row, "Claimed")));
        EXPECT_FALSE(game.IsVisible(RowPath(row, "BtnClaim")));
    }
    EXPECT_FALSE(game.IsVisible("MainCanvas/HUD/BtnMission/CanTake")) << "nothing left to claim";

    // A stale second claim and a refill pay nothing more.
    Row(2).Claim();
    // Mission 0 has reached its goal again in this refill, yet the taken flag must keep the claim
    // button hidden.
    DailyTaskController::UpdateDailyTaskProgress(1, 0);
    EXPECT_DOUBLE_EQ(GameManager::gems(), gemsBefore + Task(0).reward);
    EXPECT_FALSE(game.IsVisible(RowPath(2, "BtnClaim")));
}

TEST_F(DailyMissionsTest, PlayedSecondsCountDownTheTimerRowToClaimable) {
    SaveToday({9, 0, 1, 2});
    BuildMissions();
    OpenPanel();
    const int goal = static_cast<int>(Task(9).goal);
    EXPECT_EQ(game.TextAt(RowPath(1, "Bar/Progress")), "10:00");
    // The game manager's once-a-second tick.
    for (int second = 0; second < 61; ++second)
        DailyTaskController::UpdateDailyTaskProgress(1, 9);
    // 600 - 61 = 539 seconds left, which is 8 minutes 59.
    EXPECT_EQ(game.TextAt(RowPath(1, "Bar/Progress")), "08:59");
    EXPECT_FALSE(Row(1).canTake);
    // One second short of the goal, so the next tick lands exactly on it.
    PlayerPrefs::SetInt(SavedKeys::CurrentProgressTask(9), goal - 1);
    DailyTaskController::UpdateDailyTaskProgress(1, 9);
    EXPECT_EQ(game.TextAt(RowPath(1, "Bar/Progress")), "00:00");
    EXPECT_TRUE(Row(1).canTake) << "claimable when the clock reaches zero";
    // One tick past the goal. The text stops at zero while the saved seconds go on, unlike the
    // counting rows, which are cut back to their goal.
    DailyTaskController::UpdateDailyTaskProgress(1, 9);
    EXPECT_EQ(Progress(9), goal + 1) << "the timer row leaves the played seconds as they are";
    EXPECT_EQ(game.TextAt(RowPath(1, "Bar/Progress")), "00:00");
}

TEST_F(DailyMissionsTest, RewardedResetDrawsAgainAndAFailedAdvertKeepsTheMissions) {
    SaveToday({9, 0, 1, 2});
    BuildMissions();
    OpenPanel();
    // Gives the reset something to clear: progress on one mission and a taken flag on another. The
    // failed advert must leave both alone.
    PlayerPrefs::SetInt(SavedKeys::CurrentProgressTask(0), 3);
    PlayerPrefs::SetInt(SavedKeys::IsTakenTask(1), 1);

    game.ads().SetReady(AdFormat::Rewarded, false);
    ASSERT_TRUE(game.Tap(std::string(kPanel) + "/Window/BtnReset"));
    EXPECT_TRUE(Notified("Ads not available"));
    EXPECT_EQ(daily().dailyTasks, (std::vector<int>{9, 0, 1, 2}));
    EXPECT_EQ(Progress(0), 3);
    EXPECT_EQ(game.SavedInt(SavedKeys::IsTakenTask(1)), 1);

    game.ads().SetReady(AdFormat::Rewarded, true);
    const size_t before = ShowsAt("rv_resetDailyTask");
    auto& bus = Observer::EventDispatcher::Instance();
    // Rows listen to this event and are filled again by the reset. An equal count afterwards shows
    // that refilling adds no second listener.
    const size_t listeners = bus.ListenerCount(EventID::OnUpdateMission);
    ASSERT_TRUE(game.Tap(std::string(kPanel) + "/Window/BtnReset"));
    EXPECT_EQ(ShowsAt("rv_resetDailyTask"), before + 1);
    EXPECT_EQ(Progress(0), 0);
    EXPECT_EQ(game.SavedInt(SavedKeys::IsTakenTask(1)), 0);
    EXPECT_EQ(daily().dailyTasks[0], 9);
    for (size_t k = 0; k < daily().dailyTasks.size(); ++k)
        EXPECT_EQ(game.SavedInt(SavedKeys::CurrentIdDailyTask(static_cast<int>(k) + 1)),
                  daily().dailyTasks[k]);
    // Row 2 must carry the id at list index 1 of the new draw, so the panel and the saved list
    // agree.
    EXPECT_EQ(Row(2).id, daily().dailyTasks[1]) << "rows show the new draw";
    EXPECT_EQ(bus.ListenerCount(EventID::OnUpdateMission), listeners) << "a row never listens twice";
}

TEST_F(DailyMissionsTest, ClosingShowsTheBackInterstitialAndTheCountdownReadsToMidnight) {
    // 90 seconds before midnight, which the panel has to write as 1 minute 30 seconds.
    SetClock(Day(3, 5, 23, 58, 30));
    BuildMissions();
    OpenPanel();
    game.StepFrames(1);
    EXPECT_EQ(game.TextAt(std::string(kPanel) + "/Window/TimeReset"), "重置于1分钟30秒");
    // With no waiting time left on this counter, the interstitial of the back button may show at
    // once.
    AdManager::instance->currentTimeInterBtn = 0.0f;
    const size_t before = ShowsAt("inter_back");
    ASSERT_TRUE(game.Tap(std::string(kPanel) + "/Window/BtnBack"));
    EXPECT_FALSE(game.IsVisible(kPanel));
    EXPECT_EQ(ShowsAt("inter_back"), before + 1);
}

TEST_F(DailyMissionsTest, ADamagedSavedMissionIdIsReplacedAndLogged) {
    // 42 is no mission and the second 3 repeats the first, so the keys in places 2 and 4 are
    // replaced while the 3 in place 3 stays.
    SaveToday({9, 42, 3, 3});
    BuildMissions();
    const auto& ids = daily().dailyTasks;
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_TRUE(game.log().Contains("[missions] saved key \"currentIdDailyTask2\""));
    EXPECT_TRUE(game.log().Contains("[missions] saved key \"currentIdDailyTask4\""));
    // Four different ids also mean that the replacements repeat neither each other nor the two ids
    // that were kept.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 4u);
    EXPECT_EQ(ids[2], 3);
    for (int id : ids)
        EXPECT_TRUE(id >= 0 && id <= 9);
}

}  // namespace
