// Cost of one headless frame of the real game in the hub, after the loading screen: as built (hero, panels,
// the gym crowd), with extra crowds to show how the crowd grows, and with the hero training at full speed
// at a station of each kind (panel up, five beats a second, flying rewards, projectiles at Magic); and drawn
// into a 540 x 960 window from the follow camera, next to the south wall and in the overview (needs a
// display, e.g. xvfb-run; skipped without one).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/game/BenchWindow.h"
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

// The hub drawn as the window does, without vsync or a frame cap. The CPU column is the whole process's
// (the software renderer's threads too), steadier than the wall clock on a busy machine.
void BM_HubWindowFrame(benchmark::State& state) {
    const char* situations[] = {"hub", "southwall", "overview"};
    const std::string situation = situations[state.range(0)];
    BenchWindow window;  // outlives the game, whose renderer draws into it
    if (!window.ok()) {
        state.SkipWithError("no display or OpenGL 3.3 context (run under xvfb-run)");
        return;
    }
    BootedGame game(situation);
    if (!game.ok) {
        state.SkipWithError(game.host->bootError().c_str());
        return;
    }
    window.DrawInto(game);
    window.Warm(game, 60);
    for (auto _ : state)
        window.Frame(game);
    state.SetLabel(situation);
    window.Report(state);
}
BENCHMARK(BM_HubWindowFrame)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace
