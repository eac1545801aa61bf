/*
 * Adds the battle royale's level label to the shared entry panel, and counts a started fight for
 * the daily mission before the shared start runs.
 */
#include "modes/battleroyale/UiEnterBattleRoyale.h"

#include <algorithm>
#include <string>

#include "meta/missions/DailyTaskController.h"
#include "modes/battleroyale/BattleRoyalController.h"
#include "platform/ui/Text.h"

UiEnterBattleRoyale::UiEnterBattleRoyale() {
    mode = CurrentMiniGame::BattleRoyale;
}

void UiEnterBattleRoyale::OnEnable() {
    UIEnterIo::OnEnable();
    ShowLevel();
}

void UiEnterBattleRoyale::ShowLevel() {
    if (!levelStage) return;
    const BattleRoyalController* royale = BattleRoyalController::i();
    const int level = royale ? royale->LevelIndex(false) : BattleRoyalController::currentLevel.Get();
    // Rows count from 0 and the label from 1; an empty table's -1 also shows as 1.
    levelStage->text = "等级 " + std::to_string(std::max(level, 0) + 1);
}

void UiEnterBattleRoyale::OnFight() {
    DailyTaskController::UpdateDailyTaskProgress(1, kFightStartedMission);
    UIEnterIo::OnFight();
}
