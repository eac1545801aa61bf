#pragma once
// The battle royale: the hero against a level's worth of bots that stay dead once they fall, on one of the
// io arena's maps; the last one standing wins. The saved level ("CurrentLevelBattleRoyale") picks the
// row of the level table: its bot groups, the share of a victim's stats its killer gains, and the win
// reward. The hero's rank is the number of fighters still standing when it falls, plus one; the reward
// shrinks with the rank (x0.5 for 2nd, x0.3 for 3rd, x0.1 below) and a win moves to the next row. The
// shared arena flow is ArenaController's, the bots' BotArenaController's.
//
// The row's bot groups are the groups spawned; every fighter goes into listBot, the hero first.
// When all stand on the map the alive check runs once a frame and ends the fight when the hero is down
// or stands alone: the revive panel first (hero down, outside the tutorial), else the result panel.
#include <vector>

#include "core/PrefInt.h"
#include "core/SavedKeys.h"
#include "core/data/BattleRoyaleData.h"
#include "modes/common/BotArenaController.h"

class EnemyManager;
class UiEndBattleRoyale;
class UiEnterBattleRoyale;

class BattleRoyalController : public BotArenaController {
public:
    // The row to play: saved, default 0. Read through LevelIndex, which keeps it inside the table.
    static inline const PrefInt currentLevel{SavedKeys::CurrentLevelBattleRoyale};

    // The controller of the running world: the stored one, one found in the world, or a new one (logged:
    // it has no maps).
    static BattleRoyalController* i();

    UiEnterBattleRoyale* uiEnterBattleRoyale = nullptr;
    UiEndBattleRoyale* uiEndBattleRoyale = nullptr;
    BattleRoyaleData battleRoyaleData;
    // Every fighter of this fight: the hero first, then each bot as it spawns.
    std::vector<Ref<CharacterManager>> listBot;
    int totalBotAlive = 0;

    const ArenaDescription& Description() const override;

    // The saved level as a row of the table: a value below 0 or past the last row reads as the nearest
    // row (logged); with `store` the clamped value is saved back. -1 when the table is empty (logged).
    int LevelIndex(bool store) const;
    // Group g of the current row: its level range, the row's kill bonus shares, no kill reward.
    void SetDataEnemy(EnemyManager& enemyManager, int tempNum);
    // (Re)starts the alive check; both revive paths call it.
    void StartCheck();
    Routine checkCurrentBotAlive();
    // Rank, reward and the revive or result panel.
    void CheckWinCondition();
    // Fighters of listBot that are not dead, the hero included.
    int Standing() const;
    // Whether the alive check is running.
    bool Checking() const { return checking; }

    bool EnterForStart(const std::string& argument) override;
    void ReviveHero(CharacterManager* hero) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

protected:
    std::string_view LogTag() const override { return "royale"; }
    // The groups of the current row (the saved level clamped and stored back).
    std::vector<int> SpawnGroups() override;
    void OnBotPlaced(EnemyManager& bot, int group) override;
    // Starts the alive check.
    void OnAllPlaced() override;
    GameObject* OwnDisplay(const UIMinigame& display) const override;
    void OnEnterCovered(CharacterManager* hero) override;
    void FillResult(CharacterManager* hero) override;
    void OnExitCovered(CharacterManager* hero) override;

private:
    const InfoLevel* Row(int index) const;
    void ShowCounts();
    RoutineHandle aliveCheck;
    bool checking = false;
};
