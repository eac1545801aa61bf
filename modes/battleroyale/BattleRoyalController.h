#pragma once
// The battle royale: the hero against a level's worth of bots that stay dead once they fall, on one of the
// io arena's maps; the last one standing wins. The saved level ("CurrentLevelBattleRoyale") picks the
// row of the level table: its bot groups, the share of a victim's stats its killer gains, and the win
// reward. The hero's rank is the number of fighters still standing when it falls, plus one; the reward
// shrinks with the rank (x0.5 for 2nd, x0.3 for 3rd, x0.1 below) and a win moves to the next row. The
// shared arena flow is ArenaController's.
//
// Spawning (one sample a frame): the row's groups from the last to the first, each bot at least 300 from
// the centre and 200 from the bot placed before it; every fighter goes into listBot, the hero first.
// When all stand on the map the alive check runs once a frame and ends the fight when the hero is down
// or stands alone: the revive panel first (hero down, outside the tutorial), else the result panel.
#include <vector>

#include "core/PrefInt.h"
#include "core/SavedKeys.h"
#include "core/data/BattleRoyaleData.h"
#include "modes/common/ArenaController.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Vector3.h"

class CharacterCombatManager;
class EnemyManager;
class UiEndBattleRoyale;
class UiEnterBattleRoyale;

class BattleRoyalController : public ArenaController {
public:
    static constexpr float kNoSpawnNearCenter = 300.0f;  // no bot starts this close to the hero's start
    static constexpr float kSpawnSpacing = 200.0f;       // nor this close to the bot placed before it

    // The row to play: saved, default 0. Read through LevelIndex, which keeps it inside the table.
    static inline const PrefInt currentLevel{SavedKeys::CurrentLevelBattleRoyale};

    // The controller of the running world: the stored one, one found in the world, or a new one (logged:
    // it has no maps).
    static BattleRoyalController* i();

    UiEnterBattleRoyale* uiEnterBattleRoyale = nullptr;
    UiEndBattleRoyale* uiEndBattleRoyale = nullptr;
    BattleRoyaleData battleRoyaleData;
    Template botTemplate;
    // Every fighter of this fight: the hero first, then each bot as it spawns.
    std::vector<Ref<CharacterManager>> listBot;
    int totalBotAlive = 0;
    Ref<EnemyManager> enemy;  // the bot placed last
    Vector3 hit{};            // the last sampled spawn point

    const ArenaDescription& Description() const override;

    // The saved level as a row of the table: a value below 0 or past the last row reads as the nearest
    // row (logged); with `store` the clamped value is saved back. -1 when the table is empty (logged).
    int LevelIndex(bool store) const;
    // Group g of the current row: its level range, the row's kill bonus shares, no kill reward.
    void SetDataEnemy(EnemyManager& enemyManager, int tempNum);
    // As the io arena's: a walkable point at least 200 from the centre; revives the character.
    Vector3 FindSpawnPos(CharacterCombatManager& characterCombatManager);
    bool RandomPoint(Vector3 center, float range, Vector3& result);
    // (Re)starts the alive check; both revive paths call it.
    void StartCheck();
    Routine checkCurrentBotAlive();
    // Rank, reward and the revive or result panel.
    void CheckWinCondition();
    // Fighters of listBot that are not dead, the hero included.
    int Standing() const;
    // The bots of the current map.
    std::vector<EnemyManager*> Bots() const;
    // Whether the alive check is running.
    bool Checking() const { return checking; }

    bool EnterForStart(const std::string& argument) override;
    void ReviveHero(CharacterManager* hero) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

protected:
    void OnEnterCovered(CharacterManager* hero) override;
    Routine SpawningBot() override;
    void FillResult(CharacterManager* hero) override;
    Vector3 RevivePoint(CharacterManager* hero) override;
    void OnExitCovered(CharacterManager* hero) override;

private:
    const InfoLevel* Row(int index) const;
    void ShowCounts();
    RoutineHandle aliveCheck;
    bool checking = false;
};
