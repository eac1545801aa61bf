/*
 * Builds each log line as ordered JSON and hands it to the sink, or to standard error when there
 * is none. The three public methods differ only in the level they pass to Write.
 */
#include "server/core/Logger.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace leaderboard {

namespace {

std::string UtcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm utc{};
    // Fills the local tm; gmtime would use static storage that concurrent callers share.
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, ms);
    return text;
}

}  // namespace

Logger::Logger(Sink sink) : sink(std::move(sink)) {}

void Logger::Info(const std::string& event, const Fields& fields) {
    Write("info", event, fields);
}
void Logger::Warning(const std::string& event, const Fields& fields) {
    Write("warning", event, fields);
}
void Logger::Error(const std::string& event, const Fields& fields) {
    Write("error", event, fields);
}

void Logger::Write(const char* level, const std::string& event, const Fields& fields) {
    Fields line = Fields::object();
    line["ts"] = UtcNow();
    line["level"] = level;
    line["event"] = event;
    // Anything but an object is ignored. Caller fields come last, so one named "level" would
    // replace the value set above.
    if (fields.is_object())
        for (const auto& [key, value] : fields.items())
            line[key] = value;
    // Replace rather than throw on text that is not UTF-8: a log line must never take a request down.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Formatting is done before locking; the lock keeps whole lines from interleaving. A sink must
    // not log to this same Logger, as the mutex is not recursive.
    std::lock_guard lock(mutex);
    if (sink) {
        sink(text);
    } else {
        std::fputs(text.c_str(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
}

}  // namespace leaderboard
