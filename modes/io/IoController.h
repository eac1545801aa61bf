#pragma once
// The io arena: an endless brawl on one of three maps with a crowd of bots that come back 4 s after they
// fall. Every kill by the hero counts for the io ranking at once and is paid on the spot; the fight ends
// when the hero dies and declines (or misses) the revive, and the result panel pays the fight's kills once
// more, four times over after a rewarded advert. The shared arena flow is ArenaController's.
//
// Spawning (one sample a frame): the plan is walked from its last entry to its first; a sampled point is
// taken when it lies on the walkable ground, at least 300 from the map's centre and at least 200 from the
// bot placed last. A bot's level range is its entry's, raised by 90 % of the hero's mean lesson level.
#include <optional>
#include <vector>

#include "core/data/LogicSpawnBot.h"
#include "modes/common/ArenaController.h"
#include "modes/common/ArenaSpawns.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Vector3.h"

class CharacterCombatManager;
class EnemyManager;
class UIEnterIo;
class UiEndIo;

class IoController : public ArenaController {
public:
    static constexpr float kNoSpawnNearCenter = 300.0f;  // no bot starts this close to the hero's start
    static constexpr float kSpawnSpacing = 200.0f;       // nor this close to the bot placed before it
    static constexpr float kRespawnFromCenter = ArenaSpawns::kFromCenter;  // respawns keep this far off
    static constexpr int kRespawnTries = ArenaSpawns::kTries;

    // The controller of the running world: the stored one, one found in the world, or a new one (logged:
    // it has no maps).
    static IoController* i();

    UIEnterIo* uIEnterIo = nullptr;
    UiEndIo* uiEndIo = nullptr;
    Template botTemplate;
    std::vector<LogicSpawnBot> logicSpawnBots;
    int TotalKill = 0;
    double totalRewardExp = 0;
    double totalRewardMoney = 0;
    Ref<EnemyManager> enemy;  // the bot placed last in this fight
    Vector3 hit{};            // the last sampled spawn point

    const ArenaDescription& Description() const override;

    // Plan entry tempNum's level range, raised by 90 % of the hero's mean lesson level.
    void SetDataEnemy(EnemyManager& enemyManager, int tempNum);
    // One hero kill: the kill count, the fight's totals, the io score and its ranking push.
    void StoreTotalReward(double rewardExp, double rewardMoney);
    // A point of the map's walkable ground at least 200 from its centre; revives the character. The
    // search is bounded: without such ground it falls back to the walkable point nearest the centre (logged).
    Vector3 FindSpawnPos(CharacterCombatManager& characterCombatManager);
    // center + a random point of the ball of radius range, moved to the nearest walkable point; false
    // (and the zero vector) when there is none.
    bool RandomPoint(Vector3 center, float range, Vector3& result);
    // The saved io score; a saved value that is not a whole number is logged and read as 0.
    static int ScoreIO();
    // The bots of the current map.
    std::vector<EnemyManager*> Bots() const;

    void ReviveDeclined() override;
    void Awake() override;
    void OnDestroy() override;

protected:
    void OnEnterCovered(CharacterManager* hero) override;
    Routine SpawningBot() override;
    void FillResult(CharacterManager* hero) override;
    void OnHeroDown() override;
    Vector3 RevivePoint(CharacterManager* hero) override;
    void OnExitCovered(CharacterManager* hero) override;

private:
    // Shows the kill count on the arena display.
    void ShowKills();
};
