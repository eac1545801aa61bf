/*
 * Stamps each logged event with the wall clock, then either appends it to a file as a line of JSON
 * or keeps it in memory. Parameters are written as an array of name/value pairs, not as one
 * object, so their order and repeated names survive.
 */
#include "platform/services/AnalyticsSink.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/runtime/Log.h"

namespace {
double Now() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}
}  // namespace

std::string AnalyticsEventToJson(const AnalyticsEvent& e) {
    nlohmann::json params = nlohmann::json::array();
    for (const auto& p : e.parameters) {
        nlohmann::json v;
        // The visitor assigns whichever alternative is held, so an int64_t 3 is written as 3, a
        // double 3.0 as 3.0 and a string in quotes.
        std::visit([&](const auto& x) { v = x; }, p.value);
        params.push_back({{"name", p.name}, {"value", v}});
    }
    return nlohmann::json{{"name", e.name}, {"parameters", params}, {"time", e.time}}.dump();
}

JsonlAnalyticsSink::JsonlAnalyticsSink(const std::filesystem::path& file)
    : out(file, std::ios::app), path(file) {
    if (!out) Log::Warning("[analytics] cannot write {}; events are dropped", file.string());
}

void JsonlAnalyticsSink::LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    // The stream stays failed after a bad open or write, so later events are dropped too.
    if (!out) return;
    out << AnalyticsEventToJson(AnalyticsEvent{name, std::move(parameters), Now()}) << '\n';
    // Flushed per event, so lines already logged outlive a crash of the process.
    out.flush();
}

void MemoryAnalyticsSink::LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    events.push_back(AnalyticsEvent{name, std::move(parameters), Now()});
}

int MemoryAnalyticsSink::Count(const std::string& name) const {
    int n = 0;
    for (auto& e : events)
        if (e.name == name) ++n;
    return n;
}
