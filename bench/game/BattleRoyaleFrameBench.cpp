// Cost of one frame of the real game in the battle royale with N bots fighting: map 0, the fight started,
// every bot of a one-group row on the map, bots fighting one another and the hero (who takes the blows and
// throws none, so no slow motion thins the physics steps). Every fighter is given hit points it cannot lose
// in the run, so the crowd stays N strong however many frames the benchmark takes. Headless, and drawn into
// a 540 x 960 window (needs a display, e.g. xvfb-run; skipped without one).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/game/BenchWindow.h"
#include "bench/game/BootedGame.h"
#include "combat/CharacterCombatManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerManager.h"
#include "combat/enemy/EnemyManager.h"
#include "core/GameManager.h"
#include "modes/battleroyale/BattleRoyalController.h"
#include "modes/common/ArenaController.h"
#include "platform/runtime/World.h"

namespace {

void Unbreakable(CharacterManager& fighter) {
    BaseStats& stats = fighter.characterStats->baseStats;
    stats.hpBase = stats.hpMax = stats.hpCurrent = 1e12;
}

// Enters map 0 with `bots` bots and steps into the thick of the fight; null (and the state told) on failure.
BattleRoyalController* IntoTheFight(benchmark::State& state, BootedGame& game, int bots) {
    if (!game.ok) {
        state.SkipWithError(game.host->bootError().c_str());
        return nullptr;
    }
    game.host->world().MakeCurrent();
    auto* royale = dynamic_cast<BattleRoyalController*>(ArenaController::Of(CurrentMiniGame::BattleRoyale));
    PlayerManager* hero = GameManager::i ? GameManager::i->player : nullptr;
    if (!royale || !hero) {
        state.SkipWithError("no battle royale or no hero");
        return nullptr;
    }
    InfoLevel row;
    row.infoBots = {{bots, 1, 4}};
    row.drainOnKillPercent = 0.1f;
    royale->battleRoyaleData.infoLevels = {row};
    BattleRoyalController::currentLevel = 0;
    royale->EnterForStart("0");
    Unbreakable(*hero);
    hero->characterCombatManager->timeDelayPunch = 1e9f;
    for (int frame = 0; frame < 60 * 30 && !royale->Checking(); ++frame)
        game.host->Step(kFrame);
    for (EnemyManager* bot : royale->Bots())
        Unbreakable(*bot);
    game.Run(5.0f);  // the crowd meets
    return royale;
}

void Count(benchmark::State& state, BattleRoyalController& royale) {
    int fighting = 0;
    for (EnemyManager* bot : royale.Bots())
        if (bot->currentState == bot->combatState.get() || bot->currentState == bot->pursueTarget.get())
            ++fighting;
    state.counters["bots"] = static_cast<double>(royale.Bots().size());
    state.counters["standing"] = royale.Standing();
    state.counters["fightingAtEnd"] = fighting;
}

void BM_BattleRoyaleFrame(benchmark::State& state) {
    BootedGame game;
    BattleRoyalController* royale = IntoTheFight(state, game, static_cast<int>(state.range(0)));
    if (!royale) return;
    for (auto _ : state)
        game.host->Step(kFrame);
    Count(state, *royale);
}
BENCHMARK(BM_BattleRoyaleFrame)->Arg(60)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same fight drawn as the window does, without vsync or a frame cap: the frame rate the machine can
// give the player.
void BM_BattleRoyaleWindowFrame(benchmark::State& state) {
    BenchWindow window;  // outlives the game, whose renderer draws into it
    if (!window.ok()) {
        state.SkipWithError("no display or OpenGL 3.3 context (run under xvfb-run)");
        return;
    }
    BootedGame game;
    window.DrawInto(game);
    BattleRoyalController* royale = IntoTheFight(state, game, static_cast<int>(state.range(0)));
    if (!royale) return;
    window.Warm(game, 30);  // the software renderer compiles its shader variants on first use
    for (auto _ : state)
        window.Frame(game);
    Count(state, *royale);
    window.Report(state);
}
BENCHMARK(BM_BattleRoyaleWindowFrame)
    ->Arg(60)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace
