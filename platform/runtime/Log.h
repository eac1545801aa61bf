#pragma once
// Process-wide log: debug, warning and error lines go to stderr, to a log file in the save folder once
// one is opened, and to any capture a test has installed. Lines carry their subsystem by habit:
// "[physics] ...". Safe to call from any thread.
#include <filesystem>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

enum class LogLevel { Debug = 0, Warning = 1, Error = 2 };

namespace Log {

void Write(LogLevel level, std::string_view message);
inline void Debug(std::string_view message) {
    Write(LogLevel::Debug, message);
}
inline void Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
inline void Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

// Formatted forms: Log::Warning("[prefs] cannot write {}: {}", path, why). The format string is checked
// at compile time; a plain text without arguments takes the overloads above.
template <typename... Args>
void Debug(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

// Also append every line to this file (created if missing). An empty path closes it.
bool OpenFile(const std::filesystem::path& path);
// Lines below this level are not written to stderr (the file and captures still get them).
void SetConsoleLevel(LogLevel level);

struct Entry {
    LogLevel level;
    std::string message;
};

// Records every line written while it lives; nested captures each see every line.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<Entry> Entries() const;
    // How many lines contain the text (at or above the level).
    int Count(std::string_view text, LogLevel atLeast = LogLevel::Debug) const;
    bool Contains(std::string_view text, LogLevel atLeast = LogLevel::Debug) const {
        return Count(text, atLeast) > 0;
    }
    void Clear();

private:
    friend void Write(LogLevel, std::string_view);
    std::vector<Entry> entries;
};

}  // namespace Log
