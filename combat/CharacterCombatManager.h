#pragma once
// The combat component every character carries: the search for victims in front of the fist, the three
// ways of taking a blow (a light hit that shakes the body, a knock-down that throws the ragdoll and
// stands up again, a fatal one), death and revival, the killer's reward, the io arena's regeneration and
// the attack-range ring. Subclasses decide when to punch and what a blow carries.
//
// One blow, TakeDamage(damage, dir, hitBy, isKnockBack):
//   ignored when it comes from a character and this one is dead or knocked down;
//   fatal when damage >= hit points: dead, ragdoll thrown (7500), ForceDead at once, body hidden 2 s later;
//   else a knock-down when isKnockBack and no hyperArmor: stunned, ragdoll thrown (5000), power +10 %;
//   else light: the body shakes, power +2.5 %;
//   then the hit points drop, the body flashes, and "Damage" or "DamageBack" plays unless an action runs
//   or hyperArmor holds. A knocked-down body stands up 2.5 s later (up to 7.5 s while it is still moving
//   in the air); "stunned" ends when the animation graph reaches a state with ResetActionFlag.
#include <string_view>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Vector3.h"
#include "presentation/audio/GlobalAudioPlayer.h"

class AttackRangeDrawer;
class CharacterManager;
class Collider;
class GameObject;
class ToggleRagdoll;

class CharacterCombatManager : public Component {
public:
    CharacterManager* characterManager = nullptr;
    Ref<CharacterManager> currentTarget;
    bool isDead = false;
    // Knocked down; cleared when the animation graph reaches a state carrying ResetActionFlag.
    bool stunned = false;
    // Attackers skip this character (the hero's skills set it).
    bool invincibility = false;
    // Blows never knock down and never play a hurt animation.
    bool hyperArmor = false;
    float detectionRadius = 10000.0f;
    float attackRange = 60.0f;
    LayerMask detectionLayer = LayerMask::Of(7);  // "Character"
    float MaxDistance = 10000.0f;
    // Least time between the starts of two punches.
    float timeDelayPunch = 0.5f;
    float timePunch = 0.0f;
    int idPunch = 1;
    bool canPunch = true;
    float timeHealingPerSecond = 1.0f;
    float timeTemp = 0.0f;
    AttackRangeDrawer* attackRangeDrawer = nullptr;
    // Where the ring was last laid on the ground from (while shown).
    bool ringLaid = false;
    Vector3 ringLaidFrom{};
    // The last hit-box query; links read null once a collider is gone.
    std::vector<Ref<Collider>> hitColliders;
    // The striking hand of the last DealDamage.
    Ref<GameObject> handPos;
    Ref<CharacterManager> lastCharAttack;
    RoutineHandle knockOutRoutine;
    Vector3 currentPos{}, endPos{};
    // Hit box: offset forward and up from the root, and full sizes (x across, y up, z forward).
    float boxPosZ = 60.0f;
    float boxPosY = 120.0f;
    float boxX = 80.0f;
    float BoxY = 80.0f;
    float BoxZ = 80.0f;

    // How a blow of `damage` on `hp` hit points sounds: a fatal one knocks the victim out for good, a power
    // punch lands heavy, any other is light.
    static HitWeight BlowWeight(double damage, double hp, bool powerPunch);
    // From the punch clips' events: "LeftHand" strikes with the left hand, anything else the right.
    // The base fills handPos and hitColliders; subclasses apply the blow.
    virtual void DealDamage(std::string_view handPos);
    // dir: the push, victim minus attacker, any length; hitBy: the attacker, or null (the death zone).
    // A damage that is not a number, or below 0, is logged and ignored.
    virtual void TakeDamage(double damage, Vector3 dir, CharacterManager* hitBy, bool isKnockBack);
    // Starts the knock-out routine, stopping a running one (the third argument is not used).
    void StartKnockOut(Vector3 dir, float strength, CharacterManager* HitBy);
    // The animator off, the ragdoll on and the spine pushed by dir x strength + (0, 7500, 0).
    void KnockOut(Vector3 dir, float strength);
    // Grounded, or dead.
    bool CheckCanStandUp() const;
    virtual void ForceDead();
    // Hides the dead body; invoked by name once its dissolve has run (4 s after death).
    void DelayTurnOffRagdoll();
    // Back to life; the hit points are the caller's to refill first.
    virtual void Revive();
    // The killer's reward; `character` is the victim.
    virtual void GetBuffFromKillEnemy(CharacterManager* character);
    // 1 % of the maximum back.
    void HealingPersecond();

    // Whether the ring shows now: in an arena, alive.
    bool AttackRangeShown() const;
    // The body switch of the character's model, or null.
    ToggleRagdoll* Ragdoll() const;

    bool OnAnimationEvent(std::string_view function, std::string_view argument) override;
    void Awake() override;
    void Start() override;
    void Update() override;

protected:
    // The victim of a collider from a hit query: its character when it is a live target worth striking,
    // else null. A collider gone since the query, or on an object being destroyed, is logged and skipped.
    CharacterManager* VictimOf(const Ref<Collider>& collider) const;

private:
    Routine KnockOutRoutine(Vector3 dir, float strength);
    // The holder the followed bone hangs from, back at rest and still.
    Transform* SettleBodyHolder() const;
};
