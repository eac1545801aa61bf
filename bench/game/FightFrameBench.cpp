// Cost of one headless frame of the real game with fighters punching each other on the sparring ground's
// navigation mesh: each picks the nearest standing fighter, walks up to it on its agent, punches the
// four-blow combo (hit box, damage, power, effects, sounds), falls as a ragdoll when knocked out, dissolves,
// and is revived 3 s later at its post; all of them animated. The hero stands aside, out of the fight.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/game/BootedGame.h"
#include "combat/CharacterCombatManager.h"
#include "combat/PlayerManager.h"
#include "combat/ToggleRagdoll.h"
#include "combat/skins/CharacterSkinManager.h"
#include "content/spar/SparringGround.h"
#include "content/spar/SparringPartner.h"
#include "core/GameManager.h"
#include "platform/runtime/World.h"

namespace {

void BM_FightFrame(benchmark::State& state) {
    BootedGame game("spar");
    if (!game.ok) {
        state.SkipWithError(game.host->bootError().c_str());
        return;
    }
    World& world = game.host->world();
    world.MakeCurrent();
    PlayerManager* hero = GameManager::i ? GameManager::i->player : nullptr;
    if (!hero) {
        state.SkipWithError("no hero");
        return;
    }
    // Aside and skipped by every fighter.
    hero->Teleport(SparringGround::kCenter + Vector3(1300.0f, 0.0f, -1300.0f));
    hero->characterCombatManager->invincibility = true;
    if (SparringPartner* dummy = SparringGround::Dummy(world)) dummy->reviveAfter = 3.0f;

    // Two teams' worth of fighters in a block, 150 apart, facing each other in pairs.
    const int count = static_cast<int>(state.range(0));
    std::vector<SparringPartner*> fighters;
    for (int k = 0; k < count; ++k) {
        const float x = -525.0f + 150.0f * static_cast<float>(k % 8);
        const float z = -300.0f + 150.0f * static_cast<float>(k / 8);
        SparringPartner* f =
            SparringGround::PlaceFighter(world, SparringGround::kCenter + Vector3(x, 0.0f, z),
                                         Quaternion::Euler(0, (k % 2) ? -90.0f : 90.0f, 0), true);
        if (f) fighters.push_back(f);
    }
    game.Run(6.0f);  // into the fight: walks, blows, the first knock-outs and revivals

    int64_t frames = 0, fallen = 0, knockOuts = 0;
    std::vector<char> wasDown(fighters.size(), 0);
    for (auto _ : state) {
        game.host->Step(kFrame);
        ++frames;
        for (size_t k = 0; k < fighters.size(); ++k) {
            const char down = fighters[k]->characterCombatManager->isDead ? 1 : 0;
            if (down && !wasDown[k]) ++knockOuts;
            wasDown[k] = down;
        }
    }
    for (SparringPartner* f : fighters) {
        const ToggleRagdoll* ragdoll = f->characterSkin ? f->characterSkin->toggleRagdoll : nullptr;
        if (ragdoll && ragdoll->isOn) ++fallen;
    }
    state.counters["fighters"] = static_cast<double>(fighters.size());
    state.counters["fallenAtEnd"] = static_cast<double>(fallen);
    // Deaths per second of game time: the fight goes on (ragdolls fall and fighters come back).
    state.counters["deathsPerSecond"] = frames ? static_cast<double>(knockOuts) / (frames * kFrame) : 0.0;
}
BENCHMARK(BM_FightFrame)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
