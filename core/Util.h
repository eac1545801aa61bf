#pragma once
// Gameplay texts for amounts and durations, and the game's own clock value for offline time.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/AmountAbbreviation.h"

class Util {
public:
    static constexpr const std::array<std::string_view, 30>& format = AmountAbbreviation::Suffixes;

    // Whole below 1000 (negatives never abbreviated), else three significant figures and a suffix:
    // 1234 -> "1.2K", 99950 -> "100K", 999999 -> "1000K".
    static std::string Convert(double input);
    // At least two characters: 7 -> "07", 12 -> "12", -3 -> "0-3".
    static std::string Convert(int32_t i);

    // "mm:ss", or "h:mm:ss" from one hour on with the hours unpadded past 99 ("100:00:00").
    static std::string ConvertTimeClock(int32_t timeConvert);
    // "mm:ss" below an hour, "hh:mm:ss" below a day, "dd:hh:mm:ss" from a day on.
    static std::string ConvertTime2(int32_t second);
    // Worded: days + " day ", hours + "小时", minutes + "分钟", seconds + "秒", each only when above 0.
    static std::string ConvertTimeMinute(int32_t time);

    // Seconds since the start of the year, counting every month as 30 days:
    // month * 2592000 + day * 86400 + hour * 3600 + minute * 60 + second, on the local clock.
    static int32_t timeNow();
    // The last-seen clock value, saved under "timeout"; 0 or less means never.
    static int32_t timeOut();
    static void timeOut(int32_t value);
    // Seconds since the last-seen clock value; 0 on a fresh install. The clock value falls across New Year
    // (and after the 31st, or when the clock is set back); such a negative span counts as 0, so cooldowns
    // that subtract it never grow.
    static int32_t timeOffline();
    // Seconds until local midnight, 1 to 86400.
    static int32_t timeUntilTomorrow();
};
