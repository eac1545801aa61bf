/*
 * Carries a fighter through a blow, from the hit box of the swing to knock-out, death, revival and
 * the killer's reward. The "DealDamage" animation event fills hitColliders, and VictimOf turns one
 * of those colliders into a fighter. TakeDamage runs on the victim: it takes the hit points and,
 * for a fatal or knock-back blow, starts KnockOutRoutine, which ends either in ForceDead or in
 * standing up again. The steps share isDead, lastCharAttack and the flags that Play sets on the
 * CharacterManager.
 */
#include "combat/CharacterCombatManager.h"

#include <cmath>

#include "combat/AttackRangeDrawer.h"
#include "combat/CharacterAnimatorManager.h"
#include "combat/CharacterCanvas.h"
#include "combat/CharacterManager.h"
#include "combat/CharacterOfCollider.h"
#include "combat/CharacterStats.h"
#include "combat/InfoEnemy.h"
#include "combat/PlayerManager.h"
#include "combat/ToggleRagdoll.h"
#include "combat/skins/CharacterSkinManager.h"
#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/tween/Tween.h"
#include "presentation/effects/EffectManager.h"
#include "presentation/glow/Dissovling.h"

namespace {
constexpr float kFatalStrength = 7500.0f;
constexpr float kKnockDownStrength = 5000.0f;
constexpr float kLift = 7500.0f;
constexpr float kStandUpWait = 2.0f;
// Counted from the end of kStandUpWait, so a body that stays in the air gets up after about 2 + 5
// + 0.5 = 7.5 s.
constexpr float kStandUpTimeout = 5.0f;
constexpr float kBeforeStandUp = 0.5f;
// The dead body goes once its dissolve has run to the end.
constexpr float kHideDeadBodyAfter = Dissovling::kDissolveSeconds;
// The damage text rises from 100 above the point it is given: this starts it clear of the overhead bar.
constexpr float kDamageNumberHeight = 130.0f;

// Flat and of length 1, or zero when too short (or not a number) to have a direction.
Vector3 Flat(Vector3 v) {
    v.y = 0.0f;
    const float length = v.magnitude();
    if (!std::isfinite(length) || length <= 1e-5f) return Vector3::zero();
    return v / length;
}
Vector3 Unit(Vector3 v) {
    const float length = v.magnitude();
    if (!std::isfinite(length) || length <= 1e-5f) return Vector3::zero();
    return v / length;
}

// Without a GameManager the mode is None, which hides the range ring and turns off healing over
// time and kill rewards.
CurrentMiniGame Mode() {
    return GameManager::i ? GameManager::i->currentMiniGame : CurrentMiniGame::None;
}

void Play(CharacterManager* character, std::string_view state, bool isPerformingAction, bool applyRootMotion,
          bool canRotate, bool canMove, float crossFade) {
    if (character && character->characterAnimatorManager)
        character->characterAnimatorManager->PlayTargetActionAnimation(
            state, isPerformingAction, applyRootMotion, canRotate, canMove, crossFade);
}
}  // namespace

void CharacterCombatManager::Awake() {
    if (!characterManager) characterManager = GetComponent<CharacterManager>();
    if (!attackRangeDrawer) attackRangeDrawer = GetComponentInChildren<AttackRangeDrawer>(true);
}

void CharacterCombatManager::Start() {
    // Drawn once with the range of this moment; a later change of attackRange does not resize the
    // ring by itself.
    if (attackRangeDrawer) attackRangeDrawer->Draw(attackRange);
}

bool CharacterCombatManager::OnAnimationEvent(std::string_view function, std::string_view argument) {
    if (function != "DealDamage") return false;
    DealDamage(argument);
    return true;
}

// Null when any link from manager to skin to ragdoll is absent, so callers check the result.
ToggleRagdoll* CharacterCombatManager::Ragdoll() const {
    CharacterSkinManager* skin = characterManager ? characterManager->characterSkin : nullptr;
    return skin ? skin->toggleRagdoll : nullptr;
}

bool CharacterCombatManager::AttackRangeShown() const {
    return Mode() != CurrentMiniGame::None && !isDead;
}

void CharacterCombatManager::Update() {
    // Only ever raises canPunch, once more than timeDelayPunch seconds have passed since
    // timePunch.
    if (Time::time() - timePunch > timeDelayPunch) canPunch = true;

    if (attackRangeDrawer) {
        const bool shown = AttackRangeShown();
        GameObject* ring = attackRangeDrawer->gameObject();
        if (ring->activeSelf() != shown) ring->SetActive(shown);
        // The ground does not move: a fighter standing where the ring was last laid keeps it there.
        const Vector3 from = transform()->position();
        // Forgetting the spot while hidden forces a new ray when the ring comes back, even if the
        // fighter has not moved.
        if (!shown) {
            ringLaid = false;
        } else if (!ringLaid || !(from == ringLaidFrom)) {
            RaycastHit hit;
            // The ring lies one unit above the ground hit. On a miss it stays where it was, and no
            // new ray is cast until the fighter moves or the ring has been hidden.
            if (Physics::Raycast(from, Vector3::down(), hit, 1000.0f, LayerMask::Of(Layers::Ground)))
                ring->transform()->SetPosition(hit.point + Vector3::up());
            ringLaid = true;
            ringLaidFrom = from;
        }
    }

    // Healing over time belongs to the IO mode. The timer restarts from zero instead of keeping
    // the excess, and stands still while the fighter is dead or in another mode.
    if (Mode() == CurrentMiniGame::IO && !isDead) {
        timeTemp += Time::deltaTime();
        if (timeTemp > timeHealingPerSecond) {
            timeTemp = 0.0f;
            HealingPersecond();
        }
    }
}

void CharacterCombatManager::HealingPersecond() {
    if (CharacterStats* stats = characterManager ? characterManager->characterStats : nullptr)
        stats->HealthValueChange(static_cast<double>(0.01f) * stats->baseStats.hpMax);
}

// Lets a caller weigh a blow before it lands. The comparison has to stay the same as in
// TakeDamage: 50 damage against 50 hit points already counts as a kill.
HitWeight CharacterCombatManager::BlowWeight(double damage, double hp, bool powerPunch) {
    if (damage >= hp) return HitWeight::KnockDown;  // the rule TakeDamage kills by
    return powerPunch ? HitWeight::Power : HitWeight::Light;
}

// Only gathers colliders and takes no hit points. Any argument other than "LeftHand" means the
// right hand. The box is centred boxPosZ ahead and boxPosY up and turned with the fighter;
// OverlapBox takes half sizes, so a width of 2 is passed as 1. The list is cleared first, so it
// holds the latest swing only.
void CharacterCombatManager::DealDamage(std::string_view hand) {
    CharacterSkinManager* skin = characterManager ? characterManager->characterSkin : nullptr;
    if (skin) handPos = hand == "LeftHand" ? skin->leftHand : skin->rightHand;
    const Transform* root = transform();
    const Vector3 forward = root->forward();
    const Vector3 center = root->position() + forward * boxPosZ + Vector3::up() * boxPosY;
    const Vector3 half(boxX / 2.0f, BoxY / 2.0f, BoxZ / 2.0f);
    hitColliders.clear();
    for (Collider* collider :
         Physics::OverlapBox(center, half, Quaternion::LookRotation(forward, Vector3::up()), detectionLayer))
        hitColliders.emplace_back(collider);
}

// Null means skip: the collider is gone, belongs to no fighter, belongs to the attacker, or its
// fighter is queued for removal. Two colliders of one fighter give the same victim twice.
CharacterManager* CharacterCombatManager::VictimOf(const Ref<Collider>& collider) const {
    Collider* c = collider.get();
    if (!c) {
        Log::Warning("[combat] '{}': a collider of the last hit box is gone; skipped", name());
        return nullptr;
    }
    CharacterManager* victim = CharacterOfCollider::Of(c);
    if (!victim || victim == characterManager) return nullptr;
    if (victim->gameObject()->IsDestroyQueued()) {
        Log::Warning("[combat] '{}': '{}' is being removed; the blow is skipped", name(), victim->name());
        return nullptr;
    }
    return victim;
}

// Ends a shake still running on the parent of the ragdoll's bone and puts that parent back at its
// origin, so that offsets do not pile up from blow to blow. Returns it for a new shake, or null
// without a ragdoll.
Transform* CharacterCombatManager::SettleBodyHolder() const {
    ToggleRagdoll* ragdoll = Ragdoll();
    Transform* bone = ragdoll ? ragdoll->followPos.get() : nullptr;
    Transform* holder = bone ? bone->parent() : nullptr;
    if (!holder) return nullptr;
    Tween::Kill(holder);
    holder->SetLocalPosition(Vector3::zero());
    return holder;
}

void CharacterCombatManager::TakeDamage(double damage, Vector3 dir, CharacterManager* hitBy,
                                        bool isKnockBack) {
    // A dead or stunned fighter ignores blows from other fighters; damage without an attacker
    // passes this check.
    if (hitBy && (isDead || stunned)) return;
    // A NaN would fail the fatal comparison below and then spoil the hit points, so it is stopped
    // here.
    if (!std::isfinite(damage) || damage < 0.0) {
        Log::Error("[combat] '{}': a blow of {} from '{}' is not a damage; ignored", name(), damage,
                   hitBy ? hitBy->name() : std::string("nobody"));
        return;
    }
    CharacterStats* stats = characterManager ? characterManager->characterStats : nullptr;
    if (!stats) return;
    dir = Flat(dir);
    // Kept from the last blow that had an attacker, so a death from damage without one still
    // rewards that fighter.
    if (hitBy) lastCharAttack = hitBy;

    // Fatal is tested first, so neither hyperArmor nor a missing knock-back prevents a death.
    // isDead has to be set before the routine starts, because the routine branches on it.
    if (damage >= stats->baseStats.hpCurrent) {
        SettleBodyHolder();
        isDead = true;
        StopCoroutine(knockOutRoutine);
        StartKnockOut(dir, kFatalStrength, hitBy);
    } else if (isKnockBack && !hyperArmor) {
        SettleBodyHolder();
        stunned = true;
        StopCoroutine(knockOutRoutine);
        StartKnockOut(dir, kKnockDownStrength, hitBy);
        // The fighter who is hit gains this power: 0.1 for a knock-down, 0.025 for a lighter blow,
        // nothing for a fatal one.
        stats->PowerValueChange(0.1);
    } else {
        if (Transform* holder = SettleBodyHolder())
            Tween::ShakePosition(holder, 0.5f, dir * 10.0f, 20, 90.0f, false, true).SetUpdate(true);
        stats->PowerValueChange(0.025);
    }
    // Taken only after the branches, which compare with the hit points before the blow. With 100
    // left and 60 damage, subtracting first would leave 40 and make the blow look fatal.
    stats->HealthValueChange(-damage);
    // Every blow the hero lands shows its damage over the victim; blows between other fighters stay
    // quiet, or a crowded arena would be a cloud of numbers.
    const bool byHero = hitBy && GameManager::i && hitBy == GameManager::i->player;
    if (byHero)
        if (EffectManager* effects = EffectManager::i())
            effects->ShowDamageText(transform()->position() + Vector3(0.0f, kDamageNumberHeight, 0.0f),
                                    damage);

    dir = Unit(dir);
    const Vector3 forward = transform()->forward();
    CharacterSkinManager* skin = characterManager->characterSkin;
    if (skin && skin->dissovling) skin->dissovling->RimSkinnedMesh();
    if (!characterManager->isPerformingAction && !hyperArmor) {
        // Below -0.5 the blow pushes more than 120 degrees away from where the fighter faces:
        // straight backwards gives -1 and "DamageBack", sideways gives 0 and "Damage", as does a
        // blow without direction.
        const float c = Vector3::Dot(dir, forward);
        Play(characterManager, c < -0.5f ? "DamageBack" : "Damage", false, false, false, false, 0.2f);
    }
}

void CharacterCombatManager::StartKnockOut(Vector3 dir, float strength, CharacterManager*) {
    // Stopping the earlier routine keeps a single one in charge of the body.
    StopCoroutine(knockOutRoutine);
    knockOutRoutine = StartCoroutine(KnockOutRoutine(dir, strength));
}

void CharacterCombatManager::KnockOut(Vector3 dir, float strength) {
    // The animator goes off before the ragdoll comes on, so that the two do not both pose the
    // bones. A fatal blow along z then pushes with (0, 7500, 7500), a knock-down with (0, 7500,
    // 5000).
    if (characterManager && characterManager->anim) characterManager->anim->SetEnabled(false);
    ToggleRagdoll* ragdoll = Ragdoll();
    if (!ragdoll) {
        Log::Error("[combat] '{}' has no ragdoll; it falls without one", name());
        return;
    }
    ragdoll->TurnOn();
    ragdoll->PushSpine(dir * strength + Vector3(0.0f, kLift, 0.0f));
}

bool CharacterCombatManager::CheckCanStandUp() const {
    // Being dead counts as ready, so a wait in progress does not hold a dead fighter.
    return isDead || (characterManager && characterManager->isGrounded);
}

Routine CharacterCombatManager::KnockOutRoutine(Vector3 dir, float strength) {
    Play(characterManager, "None", false, false, false, false, 0.2f);
    KnockOut(dir, strength);
    const float timeout = kStandUpTimeout;
    float timer = 0.0f;
    // A dead fighter stays down: the routine ends here, with the ragdoll on and the animator off.
    if (isDead) {
        ForceDead();
        co_return;
    }
    co_await Seconds(kStandUpWait);
    // Still in the air: wait until the body stops moving or the timeout has run. Bodies move on physics
    // steps only, so a frame without one tells nothing about whether it is still moving.
    while (!CheckCanStandUp() && timer < timeout) {
        const float dt = Time::deltaTime();
        timer += dt;
        currentPos = transform()->position();
        const double stepsBefore = world()->time.fixedTime;
        co_await NextFrame();
        endPos = transform()->position();
        if (world()->time.fixedTime != stepsBefore && dt > 0.0f &&
            Vector3::Distance(currentPos, endPos) / dt == 0.0f)
            break;
    }
    co_await Seconds(kBeforeStandUp);
    ToggleRagdoll* ragdoll = Ragdoll();
    const Transform* bone = ragdoll ? ragdoll->followPos.get() : nullptr;
    // Read before the ragdoll is turned off, while the bone still has its fallen pose. Assuming
    // angles from 0 to 360, a pitch of 30 stands up from face down and 330 from face up; without a
    // bone it is 0, face down.
    const float pitch = bone ? bone->localEulerAngles().x : 0.0f;
    Play(characterManager, pitch <= 180.0f ? "StandUpFaceDown" : "StandUpFaceUp", true, true, false, false,
         0.0f);
    if (ragdoll) ragdoll->TurnOff(true);
    if (characterManager && characterManager->anim) characterManager->anim->SetEnabled(true);
}

void CharacterCombatManager::ForceDead() {
    CharacterManager* self = characterManager;
    if (!self) return;
    CharacterSkinManager* skin = self->characterSkin;
    if (skin && skin->dissovling) skin->dissovling->DissovleSkinnedMesh();
    if (self->characterController) self->characterController->SetEnabled(false);
    CharacterStats* stats = self->characterStats;
    if (stats && stats->characterCanvas) stats->characterCanvas->gameObject()->SetActive(false);
    if (skin) skin->TurnOffTrail();
    // The reward is given on the killer's own combat manager, with this fighter as the victim, and
    // is skipped if the killer no longer exists.
    if (CharacterManager* killer = lastCharAttack.get())
        if (CharacterCombatManager* combat = killer->characterCombatManager)
            combat->GetBuffFromKillEnemy(self);
    Invoke(&CharacterCombatManager::DelayTurnOffRagdoll, kHideDeadBodyAfter);
}

void CharacterCombatManager::DelayTurnOffRagdoll() {
    ToggleRagdoll* ragdoll = Ragdoll();
    // Hides only the bone's object; the fighter itself stays active, so Revive can show the body
    // again.
    if (Transform* bone = ragdoll ? ragdoll->followPos.get() : nullptr) bone->gameObject()->SetActive(false);
}

// Undoes ForceDead and the knock-out: body, trail, bar, animator, dissolve and controller come
// back. It does not change the hit points.
void CharacterCombatManager::Revive() {
    CharacterManager* self = characterManager;
    if (!self) return;
    // A hide still pending from the death would otherwise make the revived body vanish.
    CancelInvoke(&CharacterCombatManager::DelayTurnOffRagdoll);
    ToggleRagdoll* ragdoll = Ragdoll();
    if (Transform* bone = ragdoll ? ragdoll->followPos.get() : nullptr) bone->gameObject()->SetActive(true);
    // Without this, a later death with no attacker would reward the killer from the previous life.
    lastCharAttack.Reset();
    CharacterSkinManager* skin = self->characterSkin;
    if (skin) skin->TurnOnTrail();
    CharacterStats* stats = self->characterStats;
    if (stats && stats->characterCanvas) stats->characterCanvas->gameObject()->SetActive(true);
    if (ragdoll) ragdoll->TurnOff(true);
    Play(self, "Revive", true, false, false, false, 0.2f);
    isDead = false;
    if (self->anim) self->anim->SetEnabled(true);
    if (skin && skin->dissovling) skin->dissovling->Redissovling();
    if (self->characterController) self->characterController->SetEnabled(true);
}

// Runs on the killer, who gets nothing if dead by then. IO heals a tenth of the killer's maximum.
// BattleRoyale adds shares of the victim's stats, with the fractions read from the victim's info:
// 1000 maximum hit points at 0.1 pass 100 to BuffHP.
void CharacterCombatManager::GetBuffFromKillEnemy(CharacterManager* character) {
    if (isDead || !character || !characterManager) return;
    CharacterStats* stats = characterManager->characterStats;
    if (!stats) return;
    switch (Mode()) {
        case CurrentMiniGame::IO:
            stats->HealthValueChange(static_cast<double>(0.1f) * stats->baseStats.hpMax);
            break;
        case CurrentMiniGame::BattleRoyale: {
            const CharacterStats* victim = character->characterStats;
            if (!victim) break;
            const InfoEnemy& info = character->info;
            stats->BuffHP(victim->baseStats.hpMax * info.percentBonusHPOnKill);
            stats->BuffDamage(victim->baseStats.damageTotal * info.percentBonusAttackOnKill);
            stats->BuffMagicDamage(victim->baseStats.magicDamageTotal * info.percentBonusAttackOnKill);
            // Comes after BuffHP, so the fifth is taken from the maximum as that call leaves it.
            stats->HealthValueChange(static_cast<double>(0.2f) * stats->baseStats.hpMax);
            break;
        }
        default:
            break;
    }
}
