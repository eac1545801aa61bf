/*
 * Runs the bot side of an arena fight. Entering clears the last placed bot and shows the mode's
 * display; SpawningBot then places the groups over many frames, handing each bot to OnBotPlaced
 * and finishing with OnAllPlaced. The sampling is left to ArenaSpawns, with `hit` as the shared
 * output of spawning and respawning. Bots keeps no list but reads the children of the holder the
 * bots were created under.
 */
#include "modes/common/BotArenaController.h"

#include "combat/CharacterCanvas.h"
#include "combat/CharacterCombatManager.h"
#include "combat/CharacterManager.h"
#include "combat/CharacterStats.h"
#include "combat/enemy/EnemyManager.h"
#include "core/ui/MapInfo.h"
#include "core/ui/UIMinigame.h"
#include "platform/runtime/Transform.h"

namespace {
// After this many rejected samples in a row the spawning routine says so once (it keeps sampling).
constexpr int kRejectionsWorthALog = 600;

// Spawning and Bots both go through here, so bots are looked for where they were put; a map
// without a holder of its own uses its own transform.
Transform* BotHolder(MapInfo* map) {
    return map ? (map->botHolder ? map->botHolder : map->transform()) : nullptr;
}

void ShowHeroBar(CharacterManager* hero, bool shown) {
    if (CharacterStats* stats = hero ? hero->characterStats : nullptr)
        if (stats->characterCanvas) stats->characterCanvas->gameObject()->SetActive(shown);
}
}  // namespace

void BotArenaController::OnEnterCovered(CharacterManager* hero) {
    enemy.Reset();
    if (UIMinigame* display = UIMinigame::Current()) {
        GameObject* own = OwnDisplay(*display);
        // One pass shows the mode's own part and hides the other.
        for (GameObject* part : {display->uiIo, display->uiBattleRoyale})
            if (part) part->SetActive(part == own);
    }
    ShowHeroBar(hero, true);
}

void BotArenaController::OnExitCovered(CharacterManager* hero) {
    if (UIMinigame* display = UIMinigame::Current())
        if (GameObject* own = OwnDisplay(*display)) own->SetActive(false);
    ShowHeroBar(hero, false);
}

bool BotArenaController::RandomPoint(Vector3 center, float range, Vector3& result) {
    return ArenaSpawns::RandomPoint(*world(), center, range, result);
}

Vector3 BotArenaController::FindSpawnPos(CharacterCombatManager& characterCombatManager) {
    return ArenaSpawns::FindSpawnPos(*world(), currentMap.get(), characterCombatManager, hit, LogTag());
}

Vector3 BotArenaController::RevivePoint(CharacterManager* hero) {
    // This call also revives the hero; the HeroStart path only names a place.
    if (hero && hero->characterCombatManager) return FindSpawnPos(*hero->characterCombatManager);
    return HeroStart();
}

Routine BotArenaController::SpawningBot() {
    const std::vector<int> groups = SpawnGroups();
    int rejected = 0;
    // Groups {3, 5} place the five bots of group 1 first, then the three of group 0.
    for (int group = static_cast<int>(groups.size()) - 1; group >= 0; --group) {
        int left = groups[static_cast<size_t>(group)];
        while (left > 0) {
            // Fetched again after every wait, since the map may have changed or gone between
            // frames. Without a map or centre the routine ends and OnAllPlaced is not called.
            MapInfo* map = currentMap.get();
            if (!map || !map->center) co_return;
            const Vector3 center = map->center->position();
            const EnemyManager* last = enemy.get();
            const bool found = RandomPoint(center, map->spawnRadius, hit);
            // The first bot has no predecessor, because entering reset `enemy`, so only the
            // distance from the centre counts. Spacing is checked against the last bot alone: two
            // bots placed further apart in the order may stand closer than 200.
            if (found && Vector3::Distance(hit, center) >= kNoSpawnNearCenter &&
                (!last || Vector3::Distance(hit, last->transform()->position()) >= kSpawnSpacing)) {
                rejected = 0;
                GameObject* bot =
                    world()->Instantiate(botTemplate, hit, Quaternion::identity(), BotHolder(map));
                auto* manager = bot ? bot->GetComponent<EnemyManager>() : nullptr;
                if (!manager) {
                    // The next sample would make none either.
                    Log::Error("[{}] the bot template '{}' made no bot", LogTag(), botTemplate.name);
                    OnAllPlaced();
                    co_return;
                }
                // Set before OnBotPlaced, which may rely on `enemy` being the new bot.
                enemy = manager;
                OnBotPlaced(*manager, group);
                // The equality test logs once per unbroken run of rejections; a placed bot resets
                // the count.
                --left;
            } else if (++rejected == kRejectionsWorthALog) {
                Log::Warning(
                    "[{}] map '{}': {} spawn samples in a row found no ground at least {} from the "
                    "centre (spawn radius {}); still trying",
                    LogTag(), map->gameObject()->name(), rejected, kNoSpawnNearCenter, map->spawnRadius);
            }
            // Waits after accepted samples too, so eight bots take at least eight frames.
            co_await NextFrame();
        }
    }
    OnAllPlaced();
}

// Looks at direct children only and skips bots already queued for destruction, which can still
// hang under the holder.
std::vector<EnemyManager*> BotArenaController::Bots() const {
    std::vector<EnemyManager*> bots;
    if (Transform* holder = BotHolder(currentMap.get()))
        for (Transform* child : holder->children())
            if (auto* bot = child->GetComponent<EnemyManager>();
                bot && !child->gameObject()->IsDestroyQueued())
                bots.push_back(bot);
    return bots;
}
