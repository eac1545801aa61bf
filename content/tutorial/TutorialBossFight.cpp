// The tutorial's first step is a boss fight: the tutorial (below the boss fight) asks for it through its
// query and hook, and hears of its end through the boss fight's hook. Joined here, above both.
//
// The fight pays what any fight with its boss pays (a loss the share of the boss's hit points taken, at
// least the loss floor; a win the row's money), without the result panel, so a new hero comes out of it
// with the money for its first lessons. It is paid when the hub is back, where the counter shows it.
#include <algorithm>

#include "combat/PlayerManager.h"
#include "core/GameManager.h"
#include "core/TutorialController.h"
#include "core/UIController.h"
#include "meta/tutorial/TutorialSteps.h"
#include "modes/boss/BossController.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/RectTransform.h"

namespace {

constexpr int kIcons = 5;
double owed = 0.0;  // the fight's pay, until the hero stands in the hub again

// The boss fight of the game scene, never a made-up one: without it the tutorial goes on without a fight.
BossController* Fight() {
    return dynamic_cast<BossController*>(ArenaController::Of(CurrentMiniGame::Boss));
}

double Pay(const BossController& boss) {
    const int id = boss.currentIdBoss;
    if (id < 0 || id >= static_cast<int>(boss.levelBosses.size())) return BossController::kLossMoneyFloor;
    return std::max(boss.DamageShare() * boss.levelBosses[static_cast<size_t>(id)].moneyReward,
                    BossController::kLossMoneyFloor);
}

const Query<bool(int)>::Registration enter(TutorialSteps::EnterTutorialBoss(), [](int id) {
    BossController* boss = Fight();
    CharacterManager* hero = GameManager::i ? GameManager::i->player : nullptr;
    if (!boss || !hero) return false;
    if (!boss->GetDataBoss(id)) return false;
    boss->EnterBoss(hero);
    return GameManager::i->currentMiniGame == CurrentMiniGame::Boss;
});

const Hook<void(bool)>::Registration passive(TutorialSteps::SetBossPassive(), [](bool idle) {
    if (BossController* boss = Fight()) boss->isTutorial = idle;
});

const Hook<void()>::Registration over(BossController::OnTutorialFightOver(), [] {
    if (BossController* boss = Fight()) {
        boss->isTutorial = false;
        owed += Pay(*boss);
    }
    TutorialController::NextState();
});

const Hook<void(CurrentMiniGame)>::Registration back(
    GameManager::OnChangeMiniGame(), [](CurrentMiniGame mode) {
        if (mode != CurrentMiniGame::None || owed <= 0.0) return;
        const double pay = owed;
        owed = 0.0;
        Transform* parent =
            UIController::i && UIController::i->MainUI ? UIController::i->MainUI->transform() : nullptr;
        GameManager::UpdateMoney(pay, std::nullopt, false, parent, kIcons);
    });

// A new game owes nothing from an earlier one.
const Hook<void(GameManager&)>::Registration fresh(GameManager::OnStart(), [](GameManager&) { owed = 0.0; });

}  // namespace
