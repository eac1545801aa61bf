/*
 * Keeps the score of an io fight and fits the shared bot arena flow to it. Two file-level
 * registrations link it to combat: a hero kill reaches StoreTotalReward, and a fallen bot asks for
 * a spawn point. Entering clears the kill count and the two reward totals, kills add to them, and
 * the result panel reads them after the revive is declined. The spawn plan gives both the size of
 * each bot group and, through the same index, its level range.
 */
#include "modes/io/IoController.h"

#include <climits>
#include <cmath>
#include <string>

#include "combat/CharacterCombatManager.h"
#include "combat/PlayerCombatManager.h"
#include "combat/PlayerManager.h"
#include "combat/PlayerStats.h"
#include "combat/enemy/EnemyCombatManager.h"
#include "combat/enemy/EnemyManager.h"
#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "core/UIController.h"
#include "core/ui/UIMinigame.h"
#include "meta/leaderboard/LeaderboardsManager.h"
#include "modes/io/IoArena.h"
#include "modes/io/UiEndIo.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "services/AnalyticManager.h"

namespace {
Ref<IoController> instance;

IoController* Running() {
    // The io slot may hold another arena (a test's).
    return dynamic_cast<IoController*>(ArenaController::Of(CurrentMiniGame::IO));
}

// Every kill by the hero in the io arena counts for the fight and the ranking.
const Hook<void(CharacterManager&)>::Registration kills(
    PlayerCombatManager::OnIoKill(), [](CharacterManager& enemy) {
        // Experience goes first here, but UiEndIo::SetStatusUI takes money first. Both are
        // doubles, so the compiler will not catch a swap.
        if (IoController* io = Running())
            io->StoreTotalReward(enemy.info.rewardExpOnKill, enemy.info.rewardMoneyOnKill);
    });

// Bots that fall in the io arena come back at one of its spawn points.
const Query<std::optional<Vector3>(CharacterCombatManager&)>::Registration respawns(
    EnemyCombatManager::SpawnPoint(), [](CharacterCombatManager& combat) -> std::optional<Vector3> {
        IoController* io = Running();
        // Without a running io arena, a current map and the io enemy mode, this gives no point.
        if (!io || !io->currentMap || EnemyManager::Mode() != CurrentMiniGame::IO) return std::nullopt;
        return io->FindSpawnPos(combat);
    });
}  // namespace

IoController* IoController::i() {
    return Instance(instance, "IoController", "io", "io arena");
}

const ArenaDescription& IoController::Description() const {
    return IoArena::Description();
}

void IoController::Awake() {
    BotArenaController::Awake();
    // The first controller to wake keeps the slot; a later one leaves it alone.
    if (!instance) instance = this;
}

void IoController::OnDestroy() {
    // Clear the slot only if it is ours, or a second controller's end would drop the running one.
    if (instance.get() == this) instance.Reset();
    BotArenaController::OnDestroy();
}

// Tells a missing or unreadable value from a saved INT_MIN by reading twice with different
// fallbacks. If the first read gives INT_MIN and the second does not, both were fallbacks, so the
// result is 0; the log entry is written only when the key exists.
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

GameObject* IoController::OwnDisplay(const UIMinigame& display) const {
    return display.uiIo;
}

// The totals are cleared on entry and not on leaving, so the result panel can still read them when
// the fight is over.
void IoController::OnEnterCovered(CharacterManager* hero) {
    BotArenaController::OnEnterCovered(hero);
    TotalKill = 0;
    totalRewardExp = 0;
    totalRewardMoney = 0;
    ShowKills();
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
    // With a mean level of 15 the raise is floor(13.5) = 13, so an entry of 3 to 5 gives 16 to 18.
    // The range is set from the plan, not added to the bot's own, so a repeated call does not
    // stack. Without a hero the raise is 0.
    enemyManager.info.minLevel = entry.minLvl + off;
    enemyManager.info.maxLevel = entry.maxLvl + off;
}

// One group per plan entry in plan order, because a group's index comes back as tempNum in
// SetDataEnemy.
std::vector<int> IoController::SpawnGroups() {
    std::vector<int> groups;
    for (const LogicSpawnBot& entry : logicSpawnBots)
        groups.push_back(entry.totalBot);
    return groups;
}

void IoController::OnBotPlaced(EnemyManager& bot, int group) {
    SetDataEnemy(bot, group);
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
        // End the tween of an earlier kill first, or two tweens would write the same scale when
        // kills follow within 0.3 s.
        Tween::Kill(count);
        count->SetLocalScale(Vector3::one() * 1.5f);
        Tween::ToScale(count, 1.0f, 0.3f).SetEase(Ease::OutBack).SetUpdate(true);
    }
}

void IoController::FillResult(CharacterManager* hero) {
    if (!uiEndIo) return;
    // The panel may call back much later, so both references are held as Ref and the controller is
    // checked before use.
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
    // A fight without a kill has nothing to pay, so it skips the result panel and leaves at once.
    if (TotalKill != 0) {
        ShowResult();
        return;
    }
    ExitMap(Hero());
}
