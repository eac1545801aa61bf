// Cost of one headless frame of the real game in the io arena with N bots fighting: map 0, the fight
// started, every bot of the plan on the map, bots fighting one another and the hero (who takes the blows
// and throws none, so no slow motion thins the physics steps), falls and respawns included.
#include <benchmark/benchmark.h>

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

void BM_IoArenaFrame(benchmark::State& state) {
    BootedGame game;
    if (!game.ok) {
        state.SkipWithError(game.host->bootError().c_str());
        return;
    }
    game.host->world().MakeCurrent();
    auto* io = dynamic_cast<IoController*>(ArenaController::Of(CurrentMiniGame::IO));
    PlayerManager* hero = GameManager::i ? GameManager::i->player : nullptr;
    if (!io || !hero) {
        state.SkipWithError("no io arena or no hero");
        return;
    }
    const int bots = static_cast<int>(state.range(0));
    io->logicSpawnBots = {{bots, 1, 4, 0, 0}};
    io->EnterForStart("0");
    game.Run(2.5f + bots / 30.0f);
    BaseStats& stats = hero->characterStats->baseStats;
    stats.hpBase = stats.hpMax = stats.hpCurrent = 1e12;
    hero->characterCombatManager->timeDelayPunch = 1e9f;
    game.Run(5.0f);  // the crowd meets and the first falls and respawns happen
    int fighting = 0;
    for (auto _ : state)
        game.host->Step(kFrame);
    for (EnemyManager* bot : io->Bots())
        if (bot->currentState == bot->combatState.get() || bot->currentState == bot->pursueTarget.get())
            ++fighting;
    state.counters["bots"] = static_cast<double>(io->Bots().size());
    state.counters["fightingAtEnd"] = fighting;
}
BENCHMARK(BM_IoArenaFrame)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
