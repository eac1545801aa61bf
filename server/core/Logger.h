#pragma once
// Structured log: one JSON object a line, {"ts", "level", "event", fields...}. Callers pass fields, never
// secrets: no token, password or device credential is ever a field.
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace leaderboard {

class Logger {
public:
    using Fields = nlohmann::ordered_json;
    using Sink = std::function<void(const std::string& line)>;

    // Writes to standard error when no sink is given.
    explicit Logger(Sink sink = {});
    void Info(const std::string& event, const Fields& fields = Fields::object());
    void Warning(const std::string& event, const Fields& fields = Fields::object());
    void Error(const std::string& event, const Fields& fields = Fields::object());

private:
    void Write(const char* level, const std::string& event, const Fields& fields);
    Sink sink;
    std::mutex mutex;
};

}  // namespace leaderboard
