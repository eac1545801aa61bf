// Cost of one headless frame of the real game in the hub, after the loading screen: as built (hero, panels,
// the gym crowd), with extra crowds to show how the crowd grows, and with the hero training at full speed
// at a station of each kind (panel up, five beats a second, flying rewards, projectiles at Magic).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/game/BootedGame.h"
#include "combat/PlayerManager.h"
#include "content/GameHost.h"
#include "content/crowd/CrowdBuilder.h"
#include "core/GameManager.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "progression/PlayerTraining.h"

namespace {

void BM_HubFrame(benchmark::State& state) {
    BootedGame game;
    if (!game.ok) {
        state.SkipWithError(game.host->bootError().c_str());
        return;
    }
    // range(0) extra crowds of the builder's size, each under a name of its own.
    World& world = game.host->world();
    for (int64_t n = 0; n < state.range(0); ++n)
        CrowdBuilder::Build(world, world.Find("Hub"))->SetName("ExtraCrowd" + std::to_string(n));
    game.Run(3.0f);  // past the first picks, into breaks and walks
    for (auto _ : state)
        game.host->Step(kFrame);
    state.counters["extraCrowds"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_HubFrame)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_HubFrameTraining(benchmark::State& state) {
    const char* kinds[] = {"Arms", "Magic", "Body"};
    const std::string kind = kinds[state.range(0)];
    BootedGame game("train:" + kind);
    if (!game.ok) {
        state.SkipWithError(game.host->bootError().c_str());
        return;
    }
    game.Run(3.0f);
    PlayerTraining* training =
        GameManager::i && GameManager::i->player ? GameManager::i->player->playerTraining : nullptr;
    if (!training || !training->IsBeating()) {
        state.SkipWithError("the hero is not training");
        return;
    }
    const double money = GameManager::money();
    // A tap every frame holds the top speed.
    for (auto _ : state) {
        training->SpeedUpTraining();
        game.host->Step(kFrame);
    }
    state.SetLabel(kind);
    state.counters["moneyPerFrame"] =
        benchmark::Counter(GameManager::money() - money, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HubFrameTraining)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
