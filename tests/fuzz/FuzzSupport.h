#pragma once
// What every fuzz target shares: a quiet log, a scratch folder and a check that stops the run.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/runtime/Log.h"
#include "platform/runtime/ShareFolder.h"

namespace Fuzz {

// The targets feed the readers bad data on purpose: their log lines would drown the fuzzer's own output.
inline void QuietLog() {
    Log::SetConsoleLevel(static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1));
}

// A folder of this process's own under the system's temporary folder, removed at exit.
inline const std::filesystem::path& Scratch() {
    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("brawnix-fuzz-" + std::to_string(getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

// The shipped tables and recipes, found as the game finds them.
inline std::filesystem::path Share() {
    return ShareFolder::Find("brawnix-gym");
}

// A broken promise of the code under test: said, then a crash the fuzzer records with its input.
[[noreturn]] inline void Fail(std::string_view what) {
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

inline void Check(bool ok, std::string_view what) {
    if (!ok) Fail(what);
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace Fuzz
