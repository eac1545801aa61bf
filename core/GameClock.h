#pragma once
// The local date and time the game reads (day rollover, offline time, the daily reset). The source can be
// replaced so tests and scripted runs choose the moment; by default it is the system's local clock.
#include <functional>

class GameClock {
public:
    struct LocalDateTime {
        int year = 1970;
        int month = 1;  // 1 to 12
        int day = 1;    // day of the month, 1 to 31
        int hour = 0;
        int minute = 0;
        int second = 0;
    };
    using Source = std::function<LocalDateTime()>;

    static LocalDateTime Now();
    // An empty source restores the system clock.
    static void SetSource(Source source);
    static LocalDateTime SystemNow();
};
