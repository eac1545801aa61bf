// The tutorial's first step is a boss fight: the tutorial (below the boss fight) asks for it through its
// query and hook, and hears of its end through the boss fight's hook. Joined here, above both.
#include "combat/PlayerManager.h"
#include "core/GameManager.h"
#include "core/TutorialController.h"
#include "meta/tutorial/TutorialSteps.h"
#include "modes/boss/BossController.h"
#include "platform/runtime/Log.h"

namespace {

// The boss fight of the game scene, never a made-up one: without it the tutorial goes on without a fight.
BossController* Fight() {
    return dynamic_cast<BossController*>(ArenaController::Of(CurrentMiniGame::Boss));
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
    if (BossController* boss = Fight()) boss->isTutorial = false;
    TutorialController::NextState();
});

}  // namespace
