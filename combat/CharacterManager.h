#pragma once
// The root component of every fighting character (hero, bots, bosses). It links the character's
// cooperating components and holds the action flags the animation graph and the movement code share.
#include "combat/InfoEnemy.h"
#include "core/CurrentMiniGame.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Subject.h"
#include "platform/runtime/Vector3.h"

class Animator;
class CharacterAnimatorManager;
class CharacterCombatManager;
class CharacterController;
class CharacterLocomotionManager;
class CharacterSkinManager;
class CharacterStats;
class NavMeshAgent;

class CharacterManager : public Component {
public:
    CharacterController* characterController = nullptr;
    Animator* anim = nullptr;
    // On a child object; off unless a scripted walk or the AI drives the character.
    NavMeshAgent* agent = nullptr;
    CharacterAnimatorManager* characterAnimatorManager = nullptr;
    CharacterLocomotionManager* characterLocomotionManager = nullptr;
    CharacterCombatManager* characterCombatManager = nullptr;
    CharacterStats* characterStats = nullptr;
    // The body model, among the children.
    CharacterSkinManager* characterSkin = nullptr;
    // Rewards and kill bonuses, authored per character.
    InfoEnemy info;

    bool isPerformingAction = false;
    bool isUsingSkill = false;
    bool applyRootMotion = false;
    bool isGrounded = false;
    bool canRotate = true;
    bool canMove = true;

    // The controller is off while the root jumps, so it cannot sweep (and snag) along the way. The trigger
    // volumes it stood in are told it left (LeaveTriggers), as a walk out of them would.
    void Teleport(Vector3 position);
    // Ends the controller's trigger contacts now, each with an exit.
    void LeaveTriggers();
    // Loads the character's numbers; runs when the character starts and again when a mode reloads it.
    virtual void LoadData() {}
    // Every mode change: the arenas start each fighter with a set amount of mana (50 in the io arena and
    // the battle royale, 80 in the boss fight); the hub and the slap duel leave it.
    void ChangeMiniGame(CurrentMiniGame currentMiniGame);

    // Fills the links left empty by the template from the root and its children.
    void Awake() override;
    // LoadData, then the mode-change subscription (held until the character is destroyed).
    void Start() override;

private:
    Subscription modeChanges;
};
