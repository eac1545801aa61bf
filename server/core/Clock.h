#pragma once
// Wall time in milliseconds since the epoch. Everything that expires or refills reads time through a
// clock, so tests move time by hand instead of sleeping.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace leaderboard {

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t NowMs() const = 0;
};

class SystemClock : public Clock {
public:
    int64_t NowMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
};

class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t startMs = 1'700'000'000'000) : now(startMs) {}
    int64_t NowMs() const override { return now.load(); }
    void Advance(int64_t ms) { now += ms; }

private:
    std::atomic<int64_t> now;
};

}  // namespace leaderboard
