/*
 * Carries named events from game code to a sink chosen behind the AnalyticsSink interface: one
 * writes them to a file, the other holds them for inspection. Callers pass only a name and
 * parameters; the sink adds the time when LogEvent runs.
 */
#pragma once
// Named events with typed parameters, in the order given.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <variant>
#include <vector>

struct AnalyticsParameter {
    std::string name;
    // The held alternative decides the JSON type on output; a default-built value is the integer
    // 0.
    std::variant<int64_t, double, std::string> value;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
    double time = 0.0;  // seconds since the epoch
};

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters = {}) = 0;
    // Answers the dependency status ("Available" when usable).
    virtual void CheckAndFixDependencies(std::function<void(const std::string& status)> done) {
        // Runs before this method returns, so the caller must be ready for the answer when it
        // makes the call.
        done("Available");
    }
};

// One JSON object per line: {"name":..., "parameters":[{"name":..,"value":..}], "time":...}.
class JsonlAnalyticsSink : public AnalyticsSink {
public:
    explicit JsonlAnalyticsSink(const std::filesystem::path& file);
    void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters = {}) override;

private:
    std::ofstream out;
    std::filesystem::path path;
};

class MemoryAnalyticsSink : public AnalyticsSink {
public:
    void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters = {}) override;
    std::vector<AnalyticsEvent> events;
    // Set before CheckAndFixDependencies to make it report another status.
    std::string dependencyStatus = "Available";
    void CheckAndFixDependencies(std::function<void(const std::string&)> done) override {
        done(dependencyStatus);
    }
    // Counts exact, case-sensitive name matches; parameters are ignored.
    int Count(const std::string& name) const;
};

std::string AnalyticsEventToJson(const AnalyticsEvent& e);
