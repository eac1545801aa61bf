/*
 * Looks the arena display up afresh on each call, caching nothing.
 */
#include "core/ui/UIMinigame.h"

#include "core/UIController.h"

UIMinigame* UIMinigame::Current() {
    UIController* ui = UIController::i;
    return ui && ui->uIMinigame ? ui->uIMinigame->GetComponent<UIMinigame>() : nullptr;
}
