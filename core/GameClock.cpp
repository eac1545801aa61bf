/*
 * Answers what the local time is, from a replaceable source when one is set and from the system
 * clock otherwise.
 */
#include "core/GameClock.h"

#include <ctime>
#include <utility>

namespace {
GameClock::Source& CurrentSource() {
    static GameClock::Source source;
    return source;
}
}  // namespace

GameClock::LocalDateTime GameClock::Now() {
    const Source& source = CurrentSource();
    return source ? source() : SystemNow();
}

void GameClock::SetSource(Source source) {
    CurrentSource() = std::move(source);
}

GameClock::LocalDateTime GameClock::SystemNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}
