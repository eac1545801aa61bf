#include "modes/io/IoController.h"

#include <climits>
#include <cmath>
#include <string>

#include "combat/CharacterCanvas.h"
#include "combat/CharacterCombatManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerCombatManager.h"
#include "combat/PlayerManager.h"
#include "combat/PlayerStats.h"
#include "combat/enemy/EnemyCombatManager.h"
#include "combat/enemy/EnemyManager.h"
#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "core/UIController.h"
#include "core/ui/MapInfo.h"
#include "core/ui/UIMinigame.h"
#include "meta/leaderboard/LeaderboardsManager.h"
#include "modes/common/ArenaSpawns.h"
#include "modes/io/IoArena.h"
#include "modes/io/UiEndIo.h"
#include "platform/navigation/NavMesh.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "services/AnalyticManager.h"

namespace {
Ref<IoController> instance;

// After this many rejected samples in a row the spawning routine says so once (it keeps sampling).
constexpr int kRejectionsWorthALog = 600;

IoController* Running() {
    // The io slot may hold another arena (a test's).
    return dynamic_cast<IoController*>(ArenaController::Of(CurrentMiniGame::IO));
}

// Every kill by the hero in the io arena counts for the fight and the ranking.
const Hook<void(CharacterManager&)>::Registration kills(
    PlayerCombatManager::OnIoKill(), [](CharacterManager& enemy) {
        if (IoController* io = Running())
            io->StoreTotalReward(enemy.info.rewardExpOnKill, enemy.info.rewardMoneyOnKill);
    });

// Bots that fall in the io arena come back at one of its spawn points.
const Query<std::optional<Vector3>(CharacterCombatManager&)>::Registration respawns(
    EnemyCombatManager::SpawnPoint(), [](CharacterCombatManager& combat) -> std::optional<Vector3> {
        IoController* io = Running();
        if (!io || !io->currentMap || EnemyManager::Mode() != CurrentMiniGame::IO) return std::nullopt;
        return io->FindSpawnPos(combat);
    });

Transform* BotHolder(MapInfo* map) {
    return map ? (map->botHolder ? map->botHolder : map->transform()) : nullptr;
}
}  // namespace

IoController* IoController::i() {
    if (IoController* io = instance.get()) return io;
    World* world = World::Current();
    if (!world) return nullptr;
    if (auto* found = world->FindObjectOfType<IoController>(true)) {
        instance = found;
        return found;
    }
    Log::Warning("[io] no io arena in the world; a new one has no maps");
    auto* made = world->CreateGameObject("IoController")->AddComponent<IoController>();
    instance = made;
    return made;
}

const ArenaDescription& IoController::Description() const {
    return IoArena::Description();
}

void IoController::Awake() {
    ArenaController::Awake();
    if (!instance) instance = this;
}

void IoController::OnDestroy() {
    if (instance.get() == this) instance.Reset();
    ArenaController::OnDestroy();
}

int IoController::ScoreIO() {
    const std::string_view key = SavedKeys::ScoreIO;
    const int value = PlayerPrefs::GetInt(key, INT_MIN);
    if (value != INT_MIN || PlayerPrefs::GetInt(key, INT_MAX) == INT_MIN) return value;
    if (PlayerPrefs::HasKey(key)) Log::Error("[io] saved \"{}\" is not a whole number; read as 0", key);
    return 0;
}

void IoController::ShowKills() {
    UIMinigame* display = UIMinigame::Current();
    if (display && display->killTotal) display->killTotal->text = std::to_string(TotalKill);
}

void IoController::OnEnterCovered(CharacterManager* hero) {
    TotalKill = 0;
    totalRewardExp = 0;
    totalRewardMoney = 0;
    enemy.Reset();
    ShowKills();
    if (UIMinigame* display = UIMinigame::Current()) {
        if (display->uiIo) display->uiIo->SetActive(true);
        if (display->uiBattleRoyale) display->uiBattleRoyale->SetActive(false);
    }
    if (CharacterStats* stats = hero ? hero->characterStats : nullptr)
        if (stats->characterCanvas) stats->characterCanvas->gameObject()->SetActive(true);
}

void IoController::OnExitCovered(CharacterManager* hero) {
    if (UIMinigame* display = UIMinigame::Current())
        if (display->uiIo) display->uiIo->SetActive(false);
    if (CharacterStats* stats = hero ? hero->characterStats : nullptr)
        if (stats->characterCanvas) stats->characterCanvas->gameObject()->SetActive(false);
}

void IoController::SetDataEnemy(EnemyManager& enemyManager, int tempNum) {
    if (tempNum < 0 || tempNum >= static_cast<int>(logicSpawnBots.size())) {
        Log::Error("[io] spawn plan has no entry {}; the bot keeps its level range", tempNum);
        return;
    }
    const PlayerManager* hero = GameManager::i ? GameManager::i->player : nullptr;
    const int mean = hero && hero->playerStats ? hero->playerStats->FindTBCLevel() : 0;
    const int off = static_cast<int>(std::floor(static_cast<float>(mean) * 0.9f));
    const LogicSpawnBot& entry = logicSpawnBots[static_cast<size_t>(tempNum)];
    enemyManager.info.minLevel = entry.minLvl + off;
    enemyManager.info.maxLevel = entry.maxLvl + off;
}

bool IoController::RandomPoint(Vector3 center, float range, Vector3& result) {
    return ArenaSpawns::RandomPoint(*world(), center, range, result);
}

Routine IoController::SpawningBot() {
    int rejected = 0;
    for (int tempNum = static_cast<int>(logicSpawnBots.size()) - 1; tempNum >= 0; --tempNum) {
        int left = logicSpawnBots[static_cast<size_t>(tempNum)].totalBot;
        while (left > 0) {
            MapInfo* map = currentMap.get();
            if (!map || !map->center) co_return;
            const Vector3 center = map->center->position();
            const EnemyManager* last = enemy.get();
            const bool found = RandomPoint(center, map->spawnRadius, hit);
            if (found && Vector3::Distance(hit, center) >= kNoSpawnNearCenter &&
                (!last || Vector3::Distance(hit, last->transform()->position()) >= kSpawnSpacing)) {
                rejected = 0;
                GameObject* bot =
                    world()->Instantiate(botTemplate, hit, Quaternion::identity(), BotHolder(map));
                if (auto* manager = bot ? bot->GetComponent<EnemyManager>() : nullptr) {
                    enemy = manager;
                    SetDataEnemy(*manager, tempNum);
                } else {
                    Log::Error("[io] the bot template '{}' made no bot", botTemplate.name);
                    co_return;
                }
                --left;
            } else if (++rejected == kRejectionsWorthALog) {
                Log::Warning(
                    "[io] map '{}': {} spawn samples in a row found no ground at least {} from the "
                    "centre (spawn radius {}); still trying",
                    map->gameObject()->name(), rejected, kNoSpawnNearCenter, map->spawnRadius);
            }
            co_await NextFrame();
        }
    }
}

Vector3 IoController::FindSpawnPos(CharacterCombatManager& characterCombatManager) {
    return ArenaSpawns::FindSpawnPos(*world(), currentMap.get(), characterCombatManager, hit, "io");
}

void IoController::StoreTotalReward(double rewardExp, double rewardMoney) {
    ++TotalKill;
    totalRewardExp += rewardExp;
    totalRewardMoney += rewardMoney;
    ScoreIO();  // a damaged saved score is logged here; the raise counts it from 0
    LeaderboardsManager::RaiseScore(TypeRanking::IO);
    ShowKills();
    // The count jumps on each kill, so the player sees it rise in the middle of the brawl; on real time,
    // as the kill's slow motion would drag it out.
    UIMinigame* display = UIMinigame::Current();
    if (Transform* count = display && display->killTotal ? display->killTotal->transform() : nullptr) {
        Tween::Kill(count);
        count->SetLocalScale(Vector3::one() * 1.5f);
        Tween::ToScale(count, 1.0f, 0.3f).SetEase(Ease::OutBack).SetUpdate(true);
    }
}

std::vector<EnemyManager*> IoController::Bots() const {
    std::vector<EnemyManager*> bots;
    if (Transform* holder = BotHolder(currentMap.get()))
        for (Transform* child : holder->children())
            if (auto* bot = child->GetComponent<EnemyManager>();
                bot && !child->gameObject()->IsDestroyQueued())
                bots.push_back(bot);
    return bots;
}

void IoController::FillResult(CharacterManager* hero) {
    if (!uiEndIo) return;
    Ref<IoController> self(this);
    Ref<CharacterManager> who(hero);
    uiEndIo->SetStatusUI(TotalKill, totalRewardMoney, totalRewardExp, [self, who] {
        if (self) self->ExitMap(who.get());
    });
}

void IoController::OnHeroDown() {
    if (AnalyticManager::i) AnalyticManager::i->LogEventContent("io_die");
}

void IoController::ReviveDeclined() {
    if (TotalKill != 0) {
        ShowResult();
        return;
    }
    ExitMap(Hero());
}

Vector3 IoController::RevivePoint(CharacterManager* hero) {
    if (hero && hero->characterCombatManager) return FindSpawnPos(*hero->characterCombatManager);
    return HeroStart();
}
