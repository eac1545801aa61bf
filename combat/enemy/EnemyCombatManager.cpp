/*
 * Picks a bot's target, throws its punches, deals their damage and handles its fall and return.
 * FindATarget sets currentTarget and ProgressAttack starts a punch at it, while DealDamage strikes
 * whatever hitColliders holds, which need not be that target. isPowerPunch carries the choice made
 * in ProgressAttack over to DealDamage, so it must stay unchanged between the two. A death in the
 * io arena leads from ForceDead through a delayed DelayRevive to a teleport and a fresh roll.
 */
#include "combat/enemy/EnemyCombatManager.h"

#include <string>

#include "combat/CharacterAnimatorManager.h"
#include "combat/CharacterRegistry.h"
#include "combat/CharacterStats.h"
#include "combat/enemy/EnemyManager.h"
#include "combat/enemy/InfoBG.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "presentation/effects/EffectManager.h"

namespace {
void Play(CharacterManager& character, const std::string& state, bool isPerformingAction,
          bool applyRootMotion, bool canRotate, bool canMove) {
    if (character.characterAnimatorManager)
        character.characterAnimatorManager->PlayTargetActionAnimation(
            state, isPerformingAction, applyRootMotion, canRotate, canMove, 0.2f);
}

// Accepts null, and leaves an agent that is already off alone.
void TakeOutOfCrowd(CharacterManager* character) {
    NavMeshAgent* agent = character ? character->agent : nullptr;
    if (agent && agent->enabled()) agent->SetEnabled(false);
}
}  // namespace

Query<std::optional<Vector3>(CharacterCombatManager&)>& EnemyCombatManager::SpawnPoint() {
    // A function-local static, so the query exists before its first use, whatever the set-up
    // order.
    static Query<std::optional<Vector3>(CharacterCombatManager&)> query(std::nullopt);
    return query;
}

void EnemyCombatManager::Awake() {
    CharacterCombatManager::Awake();
    if (!enemyManager) enemyManager = GetComponent<EnemyManager>();
}

void EnemyCombatManager::Start() {
    CharacterCombatManager::Start();
}

void EnemyCombatManager::Update() {
    CharacterCombatManager::Update();
}

void EnemyCombatManager::FindATarget(EnemyManager& enemy) {
    const Vector3 here = enemy.transform()->position();
    const CharacterRegistry::Found found = CharacterRegistry::Around(here, detectionRadius, detectionLayer);
    // This counts colliders, not characters. At 0 or 1 the old target is dropped, though a single
    // collider's character is still considered below. At 2 or more the old target stays if no
    // candidate passes the tests.
    if (found.colliders <= 1) {
        currentTarget.Reset();
        if (found.colliders == 0) return;
    }
    float bound = MaxDistance;
    for (CharacterManager* other : found.characters) {
        if (other == &enemy || EnemyManager::DeadOrStunned(other)) continue;
        // A character waiting to be destroyed may still be registered, but must not become a
        // target.
        if (other->gameObject()->IsDestroyQueued()) continue;
        const float distance = Vector3::Distance(here, other->transform()->position());
        // The bound shrinks with each closer candidate. If MaxDistance is larger, distances of 6,
        // 4 and 4 leave the first one at 4, since a tie does not replace it.
        if (distance < bound) {
            currentTarget = other;
            bound = distance;
        }
    }
}

void EnemyCombatManager::ProgressAttack(EnemyManager& enemy) {
    if (!canPunch) return;
    timePunch = Time::time();
    // Cleared as the punch starts, so later ticks do nothing until canPunch is set again.
    canPunch = false;
    if (CharacterManager* target = currentTarget.get()) {
        Vector3 toTarget = target->transform()->position() - enemy.transform()->position();
        // Turning uses the flat direction, so a target on higher ground does not tilt the bot.
        toTarget.y = 0.0f;
        // Directly above or below the target there is no flat direction, and the bot keeps its
        // facing.
        if (toTarget.sqrMagnitude() > 1e-10f)
            enemy.transform()->SetRotation(Quaternion::LookRotation(toTarget));
    }
    CharacterStats* stats = enemy.characterStats;
    if (stats && stats->baseStats.powerCurrent >= stats->baseStats.powerMax) {
        isPowerPunch = true;
        Play(enemy, "PowerPunch", true, false, true, true);
        stats->PowerValueChange(-1.0);
    } else {
        isPowerPunch = false;
        Play(enemy, "Punch" + std::to_string(idPunch), true, false, true, true);
        // Steps through 1, 2, 3, 4 and back to 1, as 4 % 4 + 1 = 1. A power punch leaves the count
        // alone.
        idPunch = idPunch % 4 + 1;
    }
    // The later request wins: a bot is always seen throwing an ordinary punch, and a power punch still
    // lands double and knocks down.
    Play(enemy, "Punch" + std::to_string(idPunch), true, false, false, false);
}

void EnemyCombatManager::DealDamage(std::string_view hand) {
    // The base runs first; the loop below then works on hitColliders and handPos as they stand
    // after it.
    CharacterCombatManager::DealDamage(hand);
    CharacterStats* stats = characterManager ? characterManager->characterStats : nullptr;
    if (!stats) return;
    for (const Ref<Collider>& collider : hitColliders) {
        CharacterManager* victim = VictimOf(collider);
        CharacterCombatManager* combat = victim ? victim->characterCombatManager : nullptr;
        // Read afresh for each collider, so a victim felled by an earlier entry is passed over.
        if (!combat || combat->isDead || combat->stunned || combat->invincibility) continue;
        if (GameObject* fist = handPos.get())
            if (EffectManager* effects = EffectManager::i())
                effects->PlayEffect("Hit", fist->transform()->position());
        // A damageTotal of 50 deals 50 with an ordinary punch and 100 with a power punch.
        const double damage = stats->baseStats.damageTotal * (isPowerPunch ? 2.0 : 1.0);
        const CharacterStats* victimStats = victim->characterStats;
        // Chosen before TakeDamage, because the weight compares the blow with the hit points left
        // before it lands.
        GlobalAudioPlayer::PlayHit(victimStats
                                       ? BlowWeight(damage, victimStats->baseStats.hpCurrent, isPowerPunch)
                                       : HitWeight::Light);
        stats->timeIncreasePower = Time::time();
        // The attacker gains power for each blow landed, so striking two victims adds the rate
        // twice.
        stats->PowerValueChange(stats->baseStats.increasePowerRate);
        combat->TakeDamage(damage, victim->transform()->position() - transform()->position(),
                           characterManager, isPowerPunch);
    }
}

void EnemyCombatManager::TakeDamage(double damage, Vector3 dir, CharacterManager* hitBy, bool isKnockBack) {
    CharacterCombatManager::TakeDamage(damage, dir, hitBy, isKnockBack);
    // The ragdoll carries the root now; the pursue state puts the agent back once the bot stands.
    if (isDead || stunned) TakeOutOfCrowd(characterManager);
}

void EnemyCombatManager::ShowTag(bool shown) {
    // The search includes inactive children; otherwise a hidden tag could not be found and shown
    // again.
    if (auto* tag = GetComponentInChildren<InfoBG>(true)) tag->gameObject()->SetActive(shown);
}

void EnemyCombatManager::ForceDead() {
    CharacterCombatManager::ForceDead();
    ShowTag(false);
    TakeOutOfCrowd(characterManager);
    // Only the io arena schedules a return; in other modes this method leaves the bot dead.
    if (EnemyManager::Mode() == CurrentMiniGame::IO) Invoke(&EnemyCombatManager::DelayRevive, kReviveAfter);
}

void EnemyCombatManager::Revive() {
    CharacterCombatManager::Revive();
    ShowTag(true);
}

void EnemyCombatManager::DelayRevive() {
    EnemyManager* enemy = enemyManager;
    if (!enemy) return;
    const std::optional<Vector3> point = SpawnPoint()(*this);
    if (!point) {
        Log::Warning("[bots] '{}': no arena gives a spawn point; the bot stays dead", name());
        return;
    }
    // Moved first, then rolled again, so the new level, look and stats are applied at the spawn
    // point.
    enemy->Teleport(*point);
    enemy->LoadData();
}
