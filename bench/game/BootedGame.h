#pragma once
// The real game for a benchmark: booted in a temporary save folder (removed afterwards), stepped past its
// loading screen in fixed 1/60 s frames, with only errors on the console.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/GameHost.h"
#include "platform/runtime/Log.h"

inline constexpr float kFrame = 1.0f / 60.0f;

class BootedGame {
public:
    // `start`: a start situation to enter after the loading screen, as with --start.
    explicit BootedGame(std::string start = {}) {
        Log::SetConsoleLevel(LogLevel::Error);
        std::string p = (std::filesystem::temp_directory_path() / "brawnix-bench-XXXXXX").string();
        folder = mkdtemp(p.data());
        GameHostOptions options;
        options.dataDir = folder;
        options.seed = 7;
        options.writeLogFile = false;
        options.start = std::move(start);
        host = std::make_unique<GameHost>(std::move(options));
        ok = host->Boot();
        Run(6.0f);
    }
    ~BootedGame() {
        host.reset();
        std::filesystem::remove_all(folder);
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
            host->Step(kFrame);
    }
    std::filesystem::path folder;
    std::unique_ptr<GameHost> host;
    bool ok = false;
};
