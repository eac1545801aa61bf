// Cost of one headless game frame in the hub without and with the gym crowd (the builder's areas, plus
// extra gym-goers to show how it grows).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "content/GameHost.h"
#include "content/crowd/CrowdBuilder.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace {

struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string p = (std::filesystem::temp_directory_path() / "brawnix-bench-XXXXXX").string();
        path = mkdtemp(p.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

// range(0): 0 no crowd, 1 the built crowd, n > 1 the built crowd and n - 1 more sets of the same size.
void BM_HubFrameCrowd(benchmark::State& state) {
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
    World& world = host.world();
    GameObject* hub = world.Find("Hub");
    // Renamed so that each build makes a crowd of its own.
    for (int64_t n = 0; n < state.range(0); ++n)
        CrowdBuilder::Build(world, hub)->SetName("Crowd" + std::to_string(n));
    // Past the first picks and into breaks and walks.
    for (int i = 0; i < 60 * 3; ++i)
        host.Step(1.0f / 60.0f);
    for (auto _ : state)
        host.Step(1.0f / 60.0f);
    state.counters["crowds"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_HubFrameCrowd)->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
