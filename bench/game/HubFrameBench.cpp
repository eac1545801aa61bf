// Cost of one headless frame of the real game in the hub, after the loading screen.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "content/GameHost.h"
#include "platform/runtime/Log.h"

namespace {

struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string p = (std::filesystem::temp_directory_path() / "brawnix-bench-XXXXXX").string();
        path = mkdtemp(p.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

void BM_HubFrame(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    TempFolder dir;
    GameHostOptions options;
    options.dataDir = dir.path;
    options.seed = 7;
    options.writeLogFile = false;
    GameHost host(std::move(options));
    if (!host.Boot()) {
        state.SkipWithError(host.bootError().c_str());
        return;
    }
    for (int i = 0; i < 60 * 6; ++i)
        host.Step(1.0f / 60.0f);
    for (auto _ : state)
        host.Step(1.0f / 60.0f);
}
BENCHMARK(BM_HubFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
