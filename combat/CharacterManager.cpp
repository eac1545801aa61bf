/*
 * Wires a character to its components, puts it on the registry's list, and later resets its mana
 * and moves its root. Awake fills the links first; Start then loads the numbers and subscribes,
 * and from there each mode change runs ChangeMiniGame, which writes into the stats and redraws the
 * canvas. A missing controller or stats component makes the steps that need it do nothing.
 */
#include "combat/CharacterManager.h"

#include "combat/CharacterAnimatorManager.h"
#include "combat/CharacterCombatManager.h"
#include "combat/CharacterLocomotionManager.h"
#include "combat/CharacterRegistry.h"
#include "combat/CharacterStats.h"
#include "combat/skins/CharacterSkinManager.h"
#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"

void CharacterManager::Awake() {
    if (!characterController) characterController = GetComponent<CharacterController>();
    if (!anim) anim = GetComponent<Animator>();
    // The true argument lets the search reach inactive children too, so an agent whose object is
    // switched off is still linked.
    if (!agent) agent = GetComponentInChildren<NavMeshAgent>(true);
    if (!characterAnimatorManager) characterAnimatorManager = GetComponent<CharacterAnimatorManager>();
    if (!characterLocomotionManager) characterLocomotionManager = GetComponent<CharacterLocomotionManager>();
    if (!characterCombatManager) characterCombatManager = GetComponent<CharacterCombatManager>();
    if (!characterStats) characterStats = GetComponent<CharacterStats>();
    if (!characterSkin) characterSkin = GetComponentInChildren<CharacterSkinManager>(true);
    // The registry reads characterController from this object at each query, so a controller
    // linked after this call is still used.
    CharacterRegistry::Add(*this);
}

void CharacterManager::Start() {
    // Loaded before subscribing, so a mode change delivered through the subscription sets its mana
    // on top of the loaded numbers instead of being overwritten by them.
    LoadData();
    if (GameManager* gm = GameManager::i)
        modeChanges = gm->ChangeMiniGameSubcribe().Subscribe(
            [this](const CurrentMiniGame& mode) { ChangeMiniGame(mode); });
}

void CharacterManager::ChangeMiniGame(CurrentMiniGame currentMiniGame) {
    double mana = 0.0;
    switch (currentMiniGame) {
        case CurrentMiniGame::None:
        case CurrentMiniGame::slap:
            return;
        case CurrentMiniGame::BattleRoyale:
        case CurrentMiniGame::IO:
            mana = 50.0;
            break;
        case CurrentMiniGame::Boss:
            mana = 80.0;
            break;
        default:
            Log::Error("[combat] ChangeMiniGame: currentMiniGame {} is out of range",
                       static_cast<int>(currentMiniGame));
            return;
    }
    if (!characterStats) return;
    // Set, not added: a fighter entering the io arena with 30 mana left has 50, not 80.
    characterStats->baseStats.manaCurrent = mana;
    characterStats->UpdateCanvasCharacter();
}

void CharacterManager::LeaveTriggers() {
    if (characterController) Physics::EndTriggerContacts(*characterController);
}

void CharacterManager::Teleport(Vector3 position) {
    // Must come before the controller is switched off and the root moves, so that the exits are
    // raised while it still stands in the old volumes. The controller ends up enabled, whatever it
    // was before.
    LeaveTriggers();
    if (characterController) characterController->SetEnabled(false);
    transform()->SetPosition(position);
    if (characterController) characterController->SetEnabled(true);
}
