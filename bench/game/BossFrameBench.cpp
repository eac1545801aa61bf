// Cost of one headless frame of the boss fight with the boss casting its skill over and over (its
// cooldown skipped), for a boss of each kind of skill object: strikes from the sky (0), the three
// projectiles (2), the dash (3) and the tornado (4). The hero stands before it and takes every blow.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerManager.h"
#include "combat/boss/BossCombatManager.h"
#include "combat/boss/BossManager.h"
#include "content/GameHost.h"
#include "core/GameManager.h"
#include "modes/boss/BossController.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_BossFightFrameCasting(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    std::string p = (std::filesystem::temp_directory_path() / "brawnix-bench-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(p.data());
    {
        GameHostOptions options;
        options.dataDir = folder;
        options.seed = 7;
        options.writeLogFile = false;
        options.start = "boss:" + std::to_string(state.range(0));
        auto host = std::make_unique<GameHost>(std::move(options));
        if (!host->Boot()) {
            state.SkipWithError(host->bootError().c_str());
            return;
        }
        for (int i = 0; i < 8 * 60; ++i)
            host->Step(kFrame);
        BossController* fight = BossController::i();
        BossManager* boss = fight ? fight->currentBoss.get() : nullptr;
        PlayerManager* hero = GameManager::i ? GameManager::i->player : nullptr;
        if (!boss || !hero) {
            state.SkipWithError("no boss fight");
            return;
        }
        BaseStats& s = hero->characterStats->baseStats;
        int casts = 0;
        for (auto _ : state) {
            s.hpBase = s.hpMax = s.hpCurrent = 1e15;
            boss->characterStats->baseStats.hpCurrent = boss->characterStats->baseStats.hpMax;
            BossCombatManager* combat = boss->bossCombatManager;
            if (!combat->skillIsReady && !boss->isUsingSkill) {
                combat->skillIsReady = true;
                ++casts;
            }
            host->Step(kFrame);
        }
        state.counters["casts"] = casts;
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BossFightFrameCasting)->Arg(0)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
