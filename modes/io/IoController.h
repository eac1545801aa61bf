#pragma once
// The io arena: an endless brawl on one of three maps with a crowd of bots that come back 4 s after they
// fall. Every kill by the hero counts for the io ranking at once and is paid on the spot; the fight ends
// when the hero dies and declines (or misses) the revive, and the result panel pays the fight's kills once
// more, four times over after a rewarded advert. The shared arena flow is ArenaController's, the bots'
// BotArenaController's.
//
// The spawn plan's entries are the bot groups. A bot's level range is its entry's, raised by 90 % of the
// hero's mean lesson level.
#include <optional>
#include <vector>

#include "core/data/LogicSpawnBot.h"
#include "modes/common/BotArenaController.h"

class EnemyManager;
class UIEnterIo;
class UiEndIo;

class IoController : public BotArenaController {
public:
    // The controller of the running world: the stored one, one found in the world, or a new one (logged:
    // it has no maps).
    static IoController* i();

    UIEnterIo* uIEnterIo = nullptr;
    UiEndIo* uiEndIo = nullptr;
    std::vector<LogicSpawnBot> logicSpawnBots;
    int TotalKill = 0;
    double totalRewardExp = 0;
    double totalRewardMoney = 0;

    const ArenaDescription& Description() const override;

    // Plan entry tempNum's level range, raised by 90 % of the hero's mean lesson level.
    void SetDataEnemy(EnemyManager& enemyManager, int tempNum);
    // One hero kill: the kill count, the fight's totals, the io score and its ranking push.
    void StoreTotalReward(double rewardExp, double rewardMoney);
    // The saved io score; a saved value that is not a whole number is logged and read as 0.
    static int ScoreIO();

    void ReviveDeclined() override;
    void Awake() override;
    void OnDestroy() override;

protected:
    std::string_view LogTag() const override { return "io"; }
    std::vector<int> SpawnGroups() override;
    void OnBotPlaced(EnemyManager& bot, int group) override;
    GameObject* OwnDisplay(const UIMinigame& display) const override;
    void OnEnterCovered(CharacterManager* hero) override;
    void FillResult(CharacterManager* hero) override;
    void OnHeroDown() override;

private:
    // Shows the kill count on the arena display.
    void ShowKills();
};
