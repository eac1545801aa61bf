/*
 * Runs a last-one-standing fight on top of the shared bot arena. The level row gives SpawnGroups
 * its head counts and SetDataEnemy the bots' settings, while listBot collects the hero and then
 * the bots. Once all are placed, a coroutine watches the list until the hero is down or at most
 * one fighter stands, then CheckWinCondition works out rank, reward and panel. A revive re-enters
 * this path through StartCheck, which must find the hero alive again.
 */
#include "modes/battleroyale/BattleRoyalController.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "combat/CharacterCombatManager.h"
#include "combat/PlayerManager.h"
#include "combat/enemy/EnemyManager.h"
#include "core/GameManager.h"
#include "core/TutorialController.h"
#include "core/UIController.h"
#include "core/ui/UIMinigame.h"
#include "modes/battleroyale/BattleRoyaleArena.h"
#include "modes/battleroyale/UiEndBattleRoyale.h"
#include "modes/battleroyale/UiEnterBattleRoyale.h"
#include "modes/common/UIRevive.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Text.h"

namespace {
Ref<BattleRoyalController> instance;

// A null fighter, or one without a combat manager, counts as down, so it cannot keep a fight open.
bool Down(const CharacterManager* fighter) {
    return !fighter || !fighter->characterCombatManager || fighter->characterCombatManager->isDead;
}
}  // namespace

BattleRoyalController* BattleRoyalController::i() {
    return Instance(instance, "BattleRoyalController", "royale", "battle royale");
}

const ArenaDescription& BattleRoyalController::Description() const {
    return BattleRoyaleArena::Description();
}

void BattleRoyalController::Awake() {
    BotArenaController::Awake();
    if (!instance) instance = this;
}

void BattleRoyalController::OnDestroy() {
    if (instance.get() == this) instance.Reset();
    BotArenaController::OnDestroy();
}

int BattleRoyalController::LevelIndex(bool store) const {
    const int rows = static_cast<int>(battleRoyaleData.infoLevels.size());
    // Has to come before the clamp: with no rows the upper bound would be -1, below the lower
    // bound, which std::clamp does not allow.
    if (rows == 0) {
        Log::Error("[royale] the level table is empty");
        return -1;
    }
    const int saved = currentLevel.Get();
    // With 5 rows, a saved 7 becomes 4 and a saved -2 becomes 0.
    const int level = std::clamp(saved, 0, rows - 1);
    if (level != saved) {
        Log::Warning("[royale] saved \"{}\" {} is outside the level table (0 to {}); row {} is played",
                     currentLevel.Key(), saved, rows - 1, level);
        if (store) currentLevel = level;
    }
    return level;
}

// Returns null for the -1 that LevelIndex gives on an empty table, so callers can chain the two
// and test once.
const InfoLevel* BattleRoyalController::Row(int index) const {
    if (index < 0 || index >= static_cast<int>(battleRoyaleData.infoLevels.size())) return nullptr;
    return &battleRoyaleData.infoLevels[static_cast<size_t>(index)];
}

GameObject* BattleRoyalController::OwnDisplay(const UIMinigame& display) const {
    return display.uiBattleRoyale;
}

void BattleRoyalController::OnEnterCovered(CharacterManager* hero) {
    // Stopped before the list is rebuilt: a check left from an earlier fight would find the hero
    // alone in it and declare a win.
    StopCoroutine(aliveCheck);
    checking = false;
    listBot.clear();
    if (hero) listBot.emplace_back(hero);
    // The hero is counted here despite the name, and OnBotPlaced adds one for each bot: 9 bots
    // make 10.
    totalBotAlive = 1;
    if (uiEndBattleRoyale) uiEndBattleRoyale->NewFight();
    BotArenaController::OnEnterCovered(hero);
    ShowCounts();
}

void BattleRoyalController::OnExitCovered(CharacterManager* hero) {
    // The check would take the emptied list for a finished fight, so it stops first.
    StopCoroutine(aliveCheck);
    checking = false;
    listBot.clear();
    BotArenaController::OnExitCovered(hero);
    // The tutorial's exit step comes with the tutorial's operations.
}

void BattleRoyalController::SetDataEnemy(EnemyManager& enemyManager, int tempNum) {
    const InfoLevel* row = Row(LevelIndex(false));
    if (!row || tempNum < 0 || tempNum >= static_cast<int>(row->infoBots.size())) {
        Log::Error("[royale] the level row has no group {}; the bot keeps its level range", tempNum);
        return;
    }
    const InfoBot& group = row->infoBots[static_cast<size_t>(tempNum)];
    InfoEnemy& info = enemyManager.info;
    info.minLevel = group.minLevel;
    info.maxLevel = group.maxLevel;
    // One percentage from the row serves both the health and the attack bonus.
    info.percentBonusHPOnKill = info.percentBonusAttackOnKill = row->drainOnKillPercent;
    info.rewardExpOnKill = info.rewardMoneyOnKill = 0;
}

// Keeps the row's order, because SetDataEnemy uses a group's number as its index in infoBots. An
// empty table gives no groups.
std::vector<int> BattleRoyalController::SpawnGroups() {
    std::vector<int> groups;
    if (const InfoLevel* row = Row(LevelIndex(true)))
        for (const InfoBot& group : row->infoBots)
            groups.push_back(group.totalBot);
    return groups;
}

void BattleRoyalController::OnBotPlaced(EnemyManager& bot, int group) {
    listBot.emplace_back(&bot);
    SetDataEnemy(bot, group);
    ++totalBotAlive;
}

void BattleRoyalController::OnAllPlaced() {
    StartCheck();
}

void BattleRoyalController::StartCheck() {
    StopCoroutine(aliveCheck);
    // Set before the coroutine starts, so that a check which ends on its first pass does not have
    // its `false` overwritten.
    checking = true;
    aliveCheck = StartCoroutine(checkCurrentBotAlive());
}

int BattleRoyalController::Standing() const {
    int standing = 0;
    for (const Ref<CharacterManager>& fighter : listBot)
        if (!Down(fighter.get())) ++standing;
    return standing;
}

// Looks once a frame and counts again after the loop, so totalBotAlive holds the standing fighters
// at the end: 1 if the hero won, 4 if it fell before four bots.
Routine BattleRoyalController::checkCurrentBotAlive() {
    const CharacterManager* hero = listBot.empty() ? nullptr : listBot.front().get();
    while (Standing() > 1 && !Down(hero))
        co_await NextFrame();
    checking = false;
    totalBotAlive = Standing();
    CheckWinCondition();
}

// A standing hero takes totalBotAlive as its rank, which is 1 when it is the last. A fallen hero
// is not in that count, so its rank is one more: with 4 bots standing it comes 5th.
void BattleRoyalController::CheckWinCondition() {
    CharacterManager* hero = listBot.empty() ? Hero() : listBot.front().get();
    if (!hero) return;
    const InfoLevel* row = Row(LevelIndex(false));
    int yourRank = totalBotAlive;
    double rewardMoney = row ? row->rewardWinMoney : 0;
    double rewardExp = row ? row->rewardWinExp : 0;
    if (Down(hero)) {
        // Everyone standing is a bot; none standing (the last bot fell with the hero) is a win.
        const int a = totalBotAlive;
        yourRank = a + 1;
        // For a win reward of 1000: nobody left standing pays 1000, one bot 500, two bots 300, and
        // three or more 100.
        const double share = a == 0 ? 1.0 : a == 1 ? 0.5 : a == 2 ? 0.3 : 0.1;
        rewardMoney *= share;
        rewardExp *= share;
        // Whichever panel opens, the result panel is filled further down.
        if (!TutorialController::isTutorial() && uiRevive)
            uiRevive->gameObject()->SetActive(true);
        else
            ShowResult();
    } else {
        Log::Debug("Top {}", totalBotAlive);
        ShowResult();
    }
    if (!uiEndBattleRoyale) return;
    // The callback runs later, when the panel closes, so it holds Refs and tests the controller
    // before using it.
    Ref<BattleRoyalController> self(this);
    Ref<CharacterManager> who(hero);
    const int rank = yourRank;
    uiEndBattleRoyale->SetStatusUI(
        yourRank, static_cast<int>(listBot.size()), rewardMoney, rewardExp, [self, who, rank] {
            if (!self) return;
            if (rank == 1) {
                // The last row is replayed rather than stepped past.
                const int rows = static_cast<int>(self->battleRoyaleData.infoLevels.size());
                // A win on row 2 of 5 saves row 3; a win on row 4 saves 4 again. On an empty table
                // LevelIndex gives -1 and the result is 0.
                currentLevel = std::clamp(self->LevelIndex(false) + 1, 0, std::max(rows - 1, 0));
            }
            self->ExitMap(who.get());
        });
}

void BattleRoyalController::FillResult(CharacterManager*) {
    // The alive check fills the panel (CheckWinCondition); the hero's death is no signal of its own here.
}

void BattleRoyalController::ReviveHero(CharacterManager* hero) {
    // The hero has to be up before the check restarts, or the check would see it down and end the
    // fight at once.
    ArenaController::ReviveHero(hero);
    StartCheck();
}

void BattleRoyalController::ShowCounts() {
    UIMinigame* display = UIMinigame::Current();
    if (!display) return;
    if (display->killCountCurrent) display->killCountCurrent->text = std::to_string(Standing());
    // The maximum keeps the fallen and includes the hero: 10 fighters with 3 down show 7 and 10.
    if (display->killCountMax) display->killCountMax->text = std::to_string(listBot.size());
}

void BattleRoyalController::Update() {
    if (statusMiniGame == StatusMiniGame::Started && GameManager::i &&
        GameManager::i->currentMiniGame == CurrentMiniGame::BattleRoyale)
        ShowCounts();
}

// An empty argument keeps the saved level; otherwise the argument is a row number, which is saved
// and so outlasts this start.
bool BattleRoyalController::EnterForStart(const std::string& argument) {
    const int rows = static_cast<int>(battleRoyaleData.infoLevels.size());
    if (!argument.empty()) {
        int level = -1;
        auto [end, ec] = std::from_chars(argument.data(), argument.data() + argument.size(), level);
        // The whole text must be a number: "3x" stops before the end and is refused, and a number
        // too large for an int sets `ec`.
        if (ec != std::errc() || end != argument.data() + argument.size() || level < 0 || level >= rows) {
            Log::Error("[royale] '{}' is not a level row (0 to {})", argument, rows - 1);
            return false;
        }
        currentLevel = level;
    }
    // The argument has been used up as the level row, so the shared start gets a fixed "0"
    // instead.
    return ArenaController::EnterForStart("0");
}
