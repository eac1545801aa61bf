/*
 * Sends each line to stderr, the open file and the installed captures, all under one mutex. The
 * state is shared by the whole process, and captures register themselves in it for as long as they
 * live. The mutex is not recursive, so nothing that runs while it is held may log.
 */
#include "platform/runtime/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace Log {
namespace {

struct State {
    std::mutex mutex;
    std::ofstream file;
    LogLevel consoleLevel = LogLevel::Debug;
    // Not owned: each Capture adds itself when constructed and removes itself when destroyed.
    std::vector<Capture*> captures;
};

State& Get() {
    // Created on first use, so code that logs during static initialization finds it ready.
    static State state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Write(LogLevel level, std::string_view message) {
    State& s = Get();
    std::lock_guard lock(s.mutex);
    if (level >= s.consoleLevel) {
        // A string_view need not end in a zero byte, so the length is passed along.
        std::fprintf(stderr, "%s: %.*s\n", LevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    if (s.file.is_open()) {
        s.file << LevelName(level) << ": " << message << '\n';
        // Warnings and errors are flushed at once so they survive a crash; debug lines may wait in
        // the buffer.
        if (level != LogLevel::Debug) s.file.flush();
    }
    for (Capture* c : s.captures)
        c->entries.push_back({level, std::string(message)});
}

bool OpenFile(const std::filesystem::path& path) {
    State& s = Get();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    // A failure to create the folder is not reported by itself; it shows up when the open below
    // fails.
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void SetConsoleLevel(LogLevel level) {
    State& s = Get();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

Capture::Capture() {
    State& s = Get();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

Capture::~Capture() {
    State& s = Get();
    std::lock_guard lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

std::vector<Entry> Capture::Entries() const {
    // Returns a copy, since other threads may append to the list once the lock is released.
    std::lock_guard lock(Get().mutex);
    return entries;
}

int Capture::Count(std::string_view text, LogLevel atLeast) const {
    std::lock_guard lock(Get().mutex);
    int n = 0;
    for (const Entry& e : entries)
        if (e.level >= atLeast && e.message.find(text) != std::string::npos) ++n;
    return n;
}

void Capture::Clear() {
    std::lock_guard lock(Get().mutex);
    entries.clear();
}

}  // namespace Log
