// Start situations of the io arena's panels, for testers and screenshots: the entry panel at the hub's
// marker, a map waiting on the booster panel, and the hero down after three kills of its own with the
// revive panel up or, declined, the result panel.
#include <string>
#include <vector>

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerManager.h"
#include "combat/enemy/EnemyManager.h"
#include "content/arenas/IoMaps.h"
#include "core/GameManager.h"
#include "core/StartSituations.h"
#include "modes/common/ArenaController.h"
#include "modes/common/UIRevive.h"
#include "modes/io/IoController.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"

namespace {

constexpr int kKills = 3;

std::vector<std::string> MapIds() {
    std::vector<std::string> maps;
    for (int m = 0; m < IoMaps::kCount; ++m)
        maps.push_back(std::to_string(m));
    return maps;
}

IoController* Io() {
    auto* io = dynamic_cast<IoController*>(ArenaController::Of(CurrentMiniGame::IO));
    if (!io) Log::Error("[io] no io arena in the game scene");
    return io;
}

PlayerManager* Hero() {
    PlayerManager* hero = GameManager::i ? GameManager::i->player : nullptr;
    if (!hero) Log::Error("[io] no hero");
    return hero;
}

// The hero on the io marker, as if it had walked there: the entry panel opens.
bool StepOnMarker(World& world, const std::string&) {
    GameObject* marker = world.Find("Hub/Markers/IO");
    PlayerManager* hero = Hero();
    if (!marker || !hero) {
        Log::Error("[io] no io marker in the hub");
        return false;
    }
    hero->Teleport(marker->transform()->position());
    return true;
}

// The fight button pressed for that map: the screen uncovers on the booster panel.
bool ToTheBooster(World&, const std::string& argument) {
    IoController* io = Io();
    PlayerManager* hero = Hero();
    if (!io || !hero) return false;
    const std::vector<std::string> maps = MapIds();
    for (size_t m = 0; m < maps.size(); ++m)
        if (maps[m] == argument) {
            io->SpawnMap(hero, static_cast<int>(m));
            return true;
        }
    Log::Error("[io] '{}' is not a map id (0 to {})", argument, IoMaps::kCount - 1);
    return false;
}

// A few seconds into the fight the hero's blows fell three bots and a blow from nowhere fells the hero;
// the arena offers the revive a second later. `decline` then presses its no-thanks button.
struct DownAfterKills {
    bool decline = false;
    int waits = 0;
    void operator()() {
        IoController* io = Io();
        PlayerManager* hero = Hero();
        if (!io || !hero || !hero->characterCombatManager) return;
        std::vector<EnemyManager*> bots = io->Bots();
        if (bots.size() < static_cast<size_t>(kKills) && ++waits < 20) {
            Tween::DelayedCall(0.5f, *this);
            return;
        }
        int kills = 0;
        for (EnemyManager* bot : bots) {
            if (kills == kKills) break;
            CharacterCombatManager* combat = bot->characterCombatManager;
            if (!combat || combat->isDead || !bot->characterStats) continue;
            combat->TakeDamage(bot->characterStats->baseStats.hpCurrent,
                               bot->transform()->position() - hero->transform()->position(), hero, false);
            ++kills;
        }
        hero->characterCombatManager->TakeDamage(hero->characterStats->baseStats.hpCurrent, Vector3::up(),
                                                 nullptr, true);
        if (!decline) return;
        Ref<IoController> arena(io);
        Tween::DelayedCall(1.6f, [arena] {
            if (arena && arena->uiRevive && arena->uiRevive->noTksBtn) arena->uiRevive->noTksBtn->Press();
        });
    }
};

bool DownFor(const std::string& argument, bool decline) {
    IoController* io = Io();
    if (!io || !io->EnterForStart(argument)) return false;
    Tween::DelayedCall(4.0f, DownAfterKills{decline});
    return true;
}

const StartSituations::Registration entryStart{
    {"ioentry", "the hero on the io marker in the hub, the io entry panel open", {}, StepOnMarker}};

const StartSituations::Registration boosterStart{
    {"iobooster", "the io arena on map N, waiting on the booster panel", MapIds, ToTheBooster}};

const StartSituations::Registration reviveStart{
    {"iorevive", "the io arena on map N, the hero down after three kills: the revive panel", MapIds,
     [](World&, const std::string& argument) { return DownFor(argument, false); }}};

const StartSituations::Registration resultStart{
    {"ioresult",
     "the io arena on map N, the hero down after three kills and the revive declined: the "
     "result panel",
     MapIds, [](World&, const std::string& argument) { return DownFor(argument, true); }}};

}  // namespace
