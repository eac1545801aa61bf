// Cost of one frame of the real game in the io arena with N bots fighting: map 0, the fight started, every
// bot of the plan on the map, bots fighting one another and the hero (who takes the blows and throws none,
// so no slow motion thins the physics steps), falls and respawns included. Headless, and drawn into a
// 540 x 960 window (needs a display, e.g. xvfb-run; skipped without one).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/game/BenchWindow.h"
#include "bench/game/BootedGame.h"
#include "combat/CharacterCombatManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerManager.h"
#include "combat/enemy/EnemyManager.h"
#include "core/GameManager.h"
#include "modes/common/ArenaController.h"
#include "modes/io/IoController.h"
#include "platform/runtime/World.h"

namespace {

// Enters map 0 with `bots` bots and steps into the thick of the fight; null (and the state told) on failure.
IoController* IntoTheFight(benchmark::State& state, BootedGame& game, int bots) {
    if (!game.ok) {
        state.SkipWithError(game.host->bootError().c_str());
        return nullptr;
    }
    game.host->world().MakeCurrent();
    auto* io = dynamic_cast<IoController*>(ArenaController::Of(CurrentMiniGame::IO));
    PlayerManager* hero = GameManager::i ? GameManager::i->player : nullptr;
    if (!io || !hero) {
        state.SkipWithError("no io arena or no hero");
        return nullptr;
    }
    io->logicSpawnBots = {{bots, 1, 4, 0, 0}};
    io->EnterForStart("0");
    game.Run(2.5f + bots / 30.0f);
    BaseStats& stats = hero->characterStats->baseStats;
    stats.hpBase = stats.hpMax = stats.hpCurrent = 1e12;
    hero->characterCombatManager->timeDelayPunch = 1e9f;
    game.Run(5.0f);  // the crowd meets and the first falls and respawns happen
    return io;
}

void Count(benchmark::State& state, IoController& io) {
    int fighting = 0;
    for (EnemyManager* bot : io.Bots())
        if (bot->currentState == bot->combatState.get() || bot->currentState == bot->pursueTarget.get())
            ++fighting;
    state.counters["bots"] = static_cast<double>(io.Bots().size());
    state.counters["fightingAtEnd"] = fighting;
}

void BM_IoArenaFrame(benchmark::State& state) {
    BootedGame game;
    IoController* io = IntoTheFight(state, game, static_cast<int>(state.range(0)));
    if (!io) return;
    for (auto _ : state)
        game.host->Step(kFrame);
    Count(state, *io);
}
BENCHMARK(BM_IoArenaFrame)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

// The same fight drawn as the window does, without vsync or a frame cap: the frame rate the machine can
// give the player.
void BM_IoArenaWindowFrame(benchmark::State& state) {
    BenchWindow window;  // outlives the game, whose renderer draws into it
    if (!window.ok()) {
        state.SkipWithError("no display or OpenGL 3.3 context (run under xvfb-run)");
        return;
    }
    BootedGame game;
    window.DrawInto(game);
    IoController* io = IntoTheFight(state, game, static_cast<int>(state.range(0)));
    if (!io) return;
    window.Warm(game, 30);  // the software renderer compiles its shader variants on first use
    for (auto _ : state)
        window.Frame(game);
    Count(state, *io);
    window.Report(state);
}
BENCHMARK(BM_IoArenaWindowFrame)
    ->Arg(0)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace
