/*
 * Checks the game's clock arithmetic against a frozen local time: the clock value, the seconds
 * spent offline and the seconds until midnight. SetNow installs a source that gives one fixed
 * moment, and Util then works from it. The offline time also depends on the "timeout" value in an
 * in-memory preference store, so tests save it first and move the clock afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/GameClock.h"
#include "core/SavedKeys.h"
#include "core/Util.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/runtime/Log.h"

namespace {

GameClock::LocalDateTime At(int year, int month, int day, int hour, int minute, int second) {
    return {year, month, day, hour, minute, second};
}

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Bind(&store); }
    void TearDown() override {
        // The clock source and the bound store outlast a test, so both are released before `store`
        // dies.
        GameClock::SetSource({});
        PlayerPrefs::Bind(nullptr);
    }
    void SetNow(GameClock::LocalDateTime now) {
        GameClock::SetSource([now] { return now; });
    }

    PreferenceStore store;  // in memory
};

TEST_F(ClockTest, ClockValueCountsThirtyDayMonthsWithoutTheYear) {
    SetNow(At(2026, 3, 14, 15, 9, 26));
    // 7776000 + 1209600 + 54000 + 540 + 26 = 9040166.
    EXPECT_EQ(Util::timeNow(), 3 * 2592000 + 14 * 86400 + 15 * 3600 + 9 * 60 + 26);
    SetNow(At(2026, 1, 31, 8, 0, 0));
    const int32_t lastOfJanuary = Util::timeNow();
    SetNow(At(2027, 2, 1, 8, 0, 0));
    // 31 January counts as 30 + 31 = 61 days and 1 February as 60 + 1 = 61, so the two values
    // meet, even a year apart.
    EXPECT_EQ(Util::timeNow(), lastOfJanuary);
}

TEST_F(ClockTest, OfflineTimeFromTheSavedTimeout) {
    SetNow(At(2026, 6, 10, 12, 0, 0));
    EXPECT_EQ(Util::timeOffline(), 0);  // fresh install: "timeout" never written
    Util::timeOut(Util::timeNow() - 90);
    EXPECT_EQ(PlayerPrefs::GetInt("timeout"), Util::timeNow() - 90);
    EXPECT_EQ(Util::timeOffline(), 90);
    Util::timeOut(-4);
    EXPECT_EQ(Util::timeOffline(), 0);
}

TEST_F(ClockTest, OfflineTimeAcrossNewYearCountsNothing) {
    SetNow(At(2026, 12, 31, 23, 0, 0));
    Util::timeOut(Util::timeNow());
    // The day count falls from 12 * 30 + 31 = 391 to 30 + 1 = 31, so the difference is negative
    // and is reported as 0 with a warning.
    SetNow(At(2027, 1, 1, 9, 0, 0));
    Log::Capture log;
    EXPECT_EQ(Util::timeOffline(), 0);
    EXPECT_TRUE(log.Contains("\"timeout\"", LogLevel::Warning));
}

TEST_F(ClockTest, SecondsUntilMidnight) {
    SetNow(At(2026, 5, 5, 0, 0, 0));
    EXPECT_EQ(Util::timeUntilTomorrow(), 86400);
    EXPECT_EQ(Util::ConvertTimeMinute(Util::timeUntilTomorrow()), "1 day ");
    SetNow(At(2026, 5, 5, 23, 59, 59));
    EXPECT_EQ(Util::timeUntilTomorrow(), 1);
    SetNow(At(2026, 5, 5, 22, 58, 55));
    // One hour, one minute and five seconds are left: 3665 seconds.
    EXPECT_EQ(Util::ConvertTimeMinute(Util::timeUntilTomorrow()), "1小时1分钟5秒");
}

}  // namespace
