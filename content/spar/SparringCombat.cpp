/*
 * Runs a sparring fighter's turn each frame and lands its blows. Update lets the base class go
 * first, then keeps a target, walks to it through the agent and starts a punch once it is within
 * reach. DealDamage is the other half: it goes through the colliders hit and passes the damage on
 * to their owners. A fighter without punchBack leaves Update after the base call, so it neither
 * searches, walks nor punches.
 */
#include "content/spar/SparringCombat.h"

#include <string>

#include "combat/CharacterAnimatorManager.h"
#include "combat/CharacterManager.h"
#include "combat/CharacterRegistry.h"
#include "combat/CharacterStats.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "presentation/effects/EffectManager.h"

namespace {
// The vectors are copies, so clearing their heights leaves the callers' values alone: (0, 0, 0)
// and (30, 100, 40) are 50 apart.
float FlatDistance(Vector3 a, Vector3 b) {
    a.y = b.y = 0.0f;
    return Vector3::Distance(a, b);
}

// Null, or a character without a combat manager, counts as not standing. Callers can therefore
// pass an empty target and read characterCombatManager after a true result.
bool Standing(const CharacterManager* c) {
    const CharacterCombatManager* combat = c ? c->characterCombatManager : nullptr;
    return combat && !combat->isDead && !combat->stunned;
}
}  // namespace

CharacterManager* SparringCombat::NearestTarget() const {
    const Vector3 here = transform()->position();
    CharacterManager* best = nullptr;
    // Starts at MaxDistance, so a character that far away or farther is not chosen. On a tie the
    // first one found stays.
    float bestDistance = MaxDistance;
    for (CharacterManager* other :
         CharacterRegistry::Around(here, detectionRadius, detectionLayer).characters) {
        if (other == characterManager || !Standing(other)) continue;
        if (other->characterCombatManager->invincibility) continue;
        const float d = FlatDistance(here, other->transform()->position());
        if (d < bestDistance) {
            bestDistance = d;
            best = other;
        }
    }
    return best;
}

void SparringCombat::Approach(CharacterManager& target) {
    NavMeshAgent* agent = characterManager ? characterManager->agent : nullptr;
    if (!agent) return;
    // StopWalking switches the agent off, so it has to be on again before it gets a destination.
    // Update calls this every frame of the walk, which keeps the destination on a moving target.
    if (!agent->enabled()) agent->SetEnabled(true);
    agent->SetDestination(target.transform()->position());
    if (characterManager->characterAnimatorManager)
        characterManager->characterAnimatorManager->UpdateAnimationMovementParameters(1.0f);
}

void SparringCombat::StopWalking() {
    NavMeshAgent* agent = characterManager ? characterManager->agent : nullptr;
    if (agent && agent->enabled()) agent->SetEnabled(false);
    if (characterManager && characterManager->characterAnimatorManager)
        characterManager->characterAnimatorManager->UpdateAnimationMovementParameters(0.0f);
}

void SparringCombat::Update() {
    CharacterCombatManager::Update();
    if (!punchBack || !characterManager) return;
    if (isDead || stunned) {
        StopWalking();
        return;
    }
    searchClock -= Time::deltaTime();
    // A target that is gone or down is replaced at once, without waiting for the clock. With no
    // target at all the search runs every frame, since Standing(null) is false. One that turns
    // invincible is kept until the next timed search.
    if (searchClock <= 0.0f || !Standing(currentTarget.get())) {
        searchClock = searchEvery;
        currentTarget = NearestTarget();
    }
    CharacterManager* target = currentTarget.get();
    if (!target) {
        StopWalking();
        return;
    }
    if (FlatDistance(transform()->position(), target->transform()->position()) > reach) {
        // Out of reach during an action it stays where it is and takes up the walk once the action
        // is over.
        if (!characterManager->isPerformingAction) Approach(*target);
        return;
    }
    StopWalking();
    if (characterManager->isPerformingAction || !canPunch) return;
    timePunch = Time::time();
    canPunch = false;
    Vector3 toTarget = target->transform()->position() - transform()->position();
    toTarget.y = 0.0f;
    // Two characters on the same spot give no direction to look in, so below a distance of 0.001
    // (squared, 1e-6) the old rotation stays.
    if (toTarget.sqrMagnitude() > 1e-6f) transform()->SetRotation(Quaternion::LookRotation(toTarget));
    if (characterManager->characterAnimatorManager)
        characterManager->characterAnimatorManager->PlayTargetActionAnimation(
            "Punch" + std::to_string(idPunch), true, false, true, true, 0.2f);
    // Steps through 1, 2, 3, 4 and back: 4 % 4 + 1 = 1.
    idPunch = idPunch % 4 + 1;
}

void SparringCombat::DealDamage(std::string_view hand) {
    CharacterCombatManager::DealDamage(hand);
    CharacterStats* stats = characterManager ? characterManager->characterStats : nullptr;
    if (!stats) return;
    for (const Ref<Collider>& collider : hitColliders) {
        CharacterManager* victim = VictimOf(collider);
        if (!victim || !Standing(victim) || victim->characterCombatManager->invincibility) continue;
        // Done for each victim, so a blow that lands on two characters raises the power twice.
        stats->timeIncreasePower = Time::time();
        stats->PowerValueChange(stats->baseStats.increasePowerRate);
        // Within this branch `hand` is the object behind handPos and hides the parameter of the
        // same name.
        if (GameObject* hand = handPos.get())
            if (EffectManager* effects = EffectManager::i())
                effects->PlayEffect("Hit", hand->transform()->position());
        GlobalAudioPlayer::PlayHit(HitWeight::Light);
        victim->characterCombatManager->TakeDamage(stats->baseStats.damageTotal,
                                                   victim->transform()->position() - transform()->position(),
                                                   characterManager, false);
    }
}
