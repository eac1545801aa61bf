/*
 * Pins down the text the player sees for amounts, durations and long names, with tables of worked
 * examples. Each row goes through the matching functions of Util and CurrencyManager, so the
 * places where the two differ, such as the decimal comma, show side by side. Amounts past the last
 * suffix and negative input are covered too.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CurrencyManager.h"
#include "core/Util.h"
#include "platform/runtime/Log.h"

namespace {

struct AmountCase {
    double input;
    const char* text;
};

// Amounts as the player sees them, with the comma form the leaderboard shows.
const AmountCase AmountCases[] = {
    {0, "0"},        {999.4, "999"},     {999.5, "1000"},  {2.5, "2"},           {3.5, "4"},
    {-7.5, "-8"},    {-1234.5, "-1234"}, {-5000, "-5000"}, {-0.4, "0"},          {1000, "1K"},
    {1234, "1.2K"},  {1250, "1.2K"},     {5500, "5.5K"},   {12345, "12.3K"},     {99949, "99.9K"},
    {99950, "100K"}, {123456, "123K"},   {999499, "999K"}, {999999, "1000K"},    {1234567, "1.2M"},
    {25e6, "25M"},   {1e10, "10B"},      {1e12, "1T"},     {9.87654e11, "988B"}, {1e15, "1aa"},
    {1e90, "1az"},   {5.5e91, "55az"},
};

// About three digits are kept, and a tie goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and
// 1250 is 1.25 thousand, hence 1.2K. The suffix is chosen before rounding, so 999999 becomes 1000K
// and not 1M. Negative amounts get no suffix.
TEST(AmountText, WorkedExamples) {
    for (const AmountCase& c : AmountCases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Util::Convert(c.input), c.text);
        std::string comma = c.text;
        // Only amounts from 1000 up can show a decimal, so smaller ones read the same in both
        // forms.
        if (c.input >= 1000) {
            for (char& ch : comma)
                if (ch == '.') ch = ',';
        }
        EXPECT_EQ(CurrencyManager::Convert(c.input), comma);
    }
}

TEST(AmountText, SuffixListAndPastTheLast) {
    ASSERT_EQ(Util::format.size(), 30u);
    EXPECT_EQ(Util::format[0], "K");
    EXPECT_EQ(Util::format[3], "T");
    EXPECT_EQ(Util::format[4], "aa");
    EXPECT_EQ(Util::format[29], "az");
    EXPECT_EQ(CurrencyManager::format[29], "az");
    // Each suffix is reached by its own power of a thousand.
    double factor = 1000;
    // For k = 0 the amount is 2000 and reads 2K; for k = 4 it is 2e15 and reads 2aa; the last,
    // 2e90, reads 2az.
    for (size_t k = 0; k < Util::format.size(); ++k, factor *= 1000) {
        EXPECT_EQ(Util::Convert(2 * factor), "2" + std::string(Util::format[k])) << k;
    }

    Log::Capture log;
    // The last suffix stands for 1e90. 2.5e93 is 2500 times that, so the number comes back without
    // a suffix and is logged.
    EXPECT_EQ(CurrencyManager::Convert(2.5e93), "2500");
    EXPECT_TRUE(log.Contains("offline: 2500"));
}

// Whole numbers are padded to two digits. The 0 goes before the sign, so -3 reads 0-3.
TEST(AmountText, IntegerForm) {
    const std::pair<int32_t, const char*> cases[] = {{7, "07"},  {0, "00"},    {9, "09"},
                                                     {10, "10"}, {123, "123"}, {-3, "0-3"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Util::Convert(value), text) << value;
}

// One duration in its four written forms. 90061 seconds is a day, an hour, a minute and a second:
// the clock form lets hours run on to 25, while the others split off the day.
struct DurationCase {
    int32_t seconds;
    const char* clock;    // ConvertTimeClock
    const char* groups;   // ConvertTime2
    const char* worded;   // ConvertTimeMinute
    const char* compact;  // CurrencyManager::ConvertTime
};

const DurationCase DurationCases[] = {
    {0, "00:00", "00:00", "", "0s"},
    {45, "00:45", "00:45", "45秒", "45s"},
    {59, "00:59", "00:59", "59秒", "59s"},
    {60, "01:00", "01:00", "1分钟", "1m "},
    {75, "01:15", "01:15", "1分钟15秒", "1m 15s"},
    {125, "02:05", "02:05", "2分钟5秒", "2m 5s"},
    {300, "05:00", "05:00", "5分钟", "5m "},
    {3600, "01:00:00", "01:00:00", "1小时", "1h "},
    {3725, "01:02:05", "01:02:05", "1小时2分钟5秒", "1h 2m 5s"},
    {86400, "24:00:00", "01:00:00:00", "1 day ", "1d "},
    {90061, "25:01:01", "01:01:01:01", "1 day 1小时1分钟1秒", "1d 1h 1m 1s"},
    {360000, "100:00:00", "04:04:00:00", "4 day 4小时", "4d 4h "},
};

// Parts that are zero are left out of the worded and compact forms, and a space after the last
// part stays: 60 gives "1m ". Zero seconds is empty in the worded form but "0s" in the compact
// one.
TEST(DurationText, WorkedExamples) {
    for (const DurationCase& c : DurationCases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Util::ConvertTimeClock(c.seconds), c.clock);
        EXPECT_EQ(Util::ConvertTime2(c.seconds), c.groups);
        EXPECT_EQ(Util::ConvertTimeMinute(c.seconds), c.worded);
        EXPECT_EQ(CurrencyManager::ConvertTime(c.seconds), c.compact);
    }
    EXPECT_EQ(CurrencyManager::ConvertTime(-5), "-5s");
}

TEST(TrimText, KeepsShortNamesAndCutsWholeCharacters) {
    // The limit is 15 characters; the three dots come on top of it.
    EXPECT_EQ(CurrencyManager::TrimText(""), "");
    EXPECT_EQ(CurrencyManager::TrimText("fifteen-chars-x"), "fifteen-chars-x");
    EXPECT_EQ(CurrencyManager::TrimText("sixteen-chars-xy"), "sixteen-chars-x...");
    // Fifteen Chinese characters stay whole; the sixteenth is cut, never half a character.
    EXPECT_EQ(CurrencyManager::TrimText("一二三四五六七八九十一二三四五"), "一二三四五六七八九十一二三四五");
    EXPECT_EQ(CurrencyManager::TrimText("一二三四五六七八九十一二三四五六"),
              "一二三四五六七八九十一二三四五...");
}

}  // namespace
