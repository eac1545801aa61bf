/*
 * Turns second counts into display text by integer division and remainder, and measures time away
 * as the difference between two clock values. timeOffline relies on a caller having stored timeNow
 * through timeOut beforehand, since nothing here saves it.
 */
#include "core/Util.h"

#include <cstdlib>

#include "core/GameClock.h"
#include "core/PrefInt.h"
#include "core/SavedKeys.h"
#include "platform/runtime/Log.h"

namespace {

// Two digits at least, a minus sign before them ("-05").
std::string TwoDigits(int32_t value) {
    // Widened to 64 bits first, because the magnitude of the lowest int32_t does not fit in 32
    // bits.
    const int64_t magnitude = std::llabs(static_cast<int64_t>(value));
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2) digits.insert(0, "0");
    return value < 0 ? "-" + digits : digits;
}

PrefInt TimeoutPref() {
    return PrefInt(SavedKeys::Timeout, 0);
}

}  // namespace

std::string Util::Convert(double input) {
    return AmountAbbreviation::Of(input).text;
}

std::string Util::Convert(int32_t i) {
    return i > 9 ? std::to_string(i) : "0" + std::to_string(i);
}

// 3725 gives 1 hour, 125 / 60 = 2 minutes and 5 seconds: "01:02:05". Below 3600 the hour part is
// left out.
std::string Util::ConvertTimeClock(int32_t timeConvert) {
    std::string text;
    if (timeConvert >= 3600) text = Convert(timeConvert / 3600) + ":";
    text += Convert((timeConvert % 3600) / 60) + ":" + Convert(timeConvert % 60);
    return text;
}

// 90061 is one of each unit and gives "01:01:01:01". Division truncates toward zero, so a negative
// count signs both parts: -65 gives "-01:-05".
std::string Util::ConvertTime2(int32_t second) {
    const int32_t s = second % 60;
    if (second < 3600) return TwoDigits(second / 60) + ":" + TwoDigits(s);
    const int32_t m = (second % 3600) / 60;
    if (second < 86400) return TwoDigits(second / 3600) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
    const int32_t h = (second % 86400) / 3600;
    return TwoDigits(second / 86400) + ":" + TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

std::string Util::ConvertTimeMinute(int32_t time) {
    int32_t days = 0;
    int32_t hours = time / 3600;
    // From a day on, hours become the remainder: 90000 gives 1 day and 1 hour, with the zero
    // minutes and seconds dropped. A time of 0 yields an empty text.
    if (time >= 86400) {
        days = time / 86400;
        hours = (time % 86400) / 3600;
    }
    const int32_t minutes = (time % 3600) / 60;
    const int32_t seconds = time % 60;
    std::string text;
    if (days > 0) text += std::to_string(days) + " day ";
    if (hours > 0) text += std::to_string(hours) + "小时";
    if (minutes > 0) text += std::to_string(minutes) + "分钟";
    if (seconds > 0) text += std::to_string(seconds) + "秒";
    return text;
}

int32_t Util::timeNow() {
    const GameClock::LocalDateTime now = GameClock::Now();
    // The largest value, late on 31 December, is about 33.9 million, well inside int32_t. With
    // 30-day months, 31 January and 1 February at the same hour give the same value.
    return now.month * 2592000 + now.day * 86400 + now.hour * 3600 + now.minute * 60 + now.second;
}

int32_t Util::timeOut() {
    return TimeoutPref().Get();
}

void Util::timeOut(int32_t value) {
    TimeoutPref().Set(value);
}

int32_t Util::timeOffline() {
    const int32_t last = timeOut();
    // Without this check a fresh install would count the whole clock value as time away.
    if (last <= 0) return 0;
    const int32_t now = timeNow();
    if (now < last) {
        // The clock value has no year, so it falls across New Year (or when the clock is set back).
        // Counting that as offline time would make the cooldowns that subtract it grow by months.
        Log::Warning("[core] clock value {} is before the saved \"timeout\" {}; counting no offline time",
                     now, last);
        return 0;
    }
    return now - last;
}

int32_t Util::timeUntilTomorrow() {
    const GameClock::LocalDateTime now = GameClock::Now();
    // 23:59:30 leaves 30; exactly midnight gives the full 86400.
    return 86400 - now.hour * 3600 - now.minute * 60 - now.second;
}
