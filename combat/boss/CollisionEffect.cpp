/*
 * Turns the first particle contact of a boss skill into impacts that can strike the hero. Start
 * gives each colliding child particle system two callbacks: ParticleHits decides whether a
 * particle's step meets something, and OnFirstParticleCollision spawns the impacts and calls
 * SetDamageAndTrigger for each. The particle systems share notDealDamageYet, so a hit from one
 * closes the strike for the others. The caster in user is both the body that particles pass
 * through and the source of the damage.
 */
#include "combat/boss/CollisionEffect.h"

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerManager.h"
#include "combat/boss/FlyingProjectile.h"
#include "core/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "presentation/audio/GlobalAudioPlayer.h"

void CollisionEffect::Start() {
    // The callbacks hold a Ref and test it, since a particle system may call them after this
    // component has gone.
    Ref<CollisionEffect> self(this);
    for (ParticleSystem* particles : GetComponentsInChildren<ParticleSystem>(true)) {
        if (!particles->collision) continue;
        particles->collisionQuery = [self](Vector3 from, Vector3 to, ParticleCollisionEvent& hit) {
            return self && self->ParticleHits(from, to, hit);
        };
        particles->onFirstCollision = [self](const ParticleCollisionEvent&) {
            if (self) self->OnFirstParticleCollision();
        };
    }
}

bool CollisionEffect::ParticleHits(Vector3 from, Vector3 to, ParticleCollisionEvent& hit) const {
    const Vector3 step = to - from;
    const float length = step.magnitude();
    // A particle that has hardly moved has no direction, and dividing by its length would give an
    // unusable ray.
    if (length < 1e-6f) return false;
    const CharacterManager* caster = user.get();
    const RaycastHit* nearest = nullptr;
    const std::vector<RaycastHit> hits =
        Physics::RaycastAll(from, step / length, length, collidesWith, QueryTriggerInteraction::Ignore);
    for (const RaycastHit& h : hits) {
        if (!h.collider) continue;
        // The parent lookup ignores each collider belonging to the caster, so particles born
        // inside the boss do not hit it.
        if (caster && h.collider->GetComponentInParent<CharacterManager>() == caster) continue;
        if (!nearest || h.distance < nearest->distance) nearest = &h;
    }
    if (!nearest) return false;
    hit.intersection = nearest->point;
    hit.normal = nearest->normal;
    hit.other = nearest->collider->gameObject();
    return true;
}

void CollisionEffect::OnFirstParticleCollision() {
    if (!notDealDamageYet) return;
    notDealDamageYet = false;
    GameObject* self = gameObject();
    // The code below still reads this object's components and transform, so it relies on Destroy
    // not taking effect at once.
    if (DestoyMainEffect) world()->Destroy(self);
    const bool flying = GetComponent<FlyingProjectile>() != nullptr;
    const Vector3 at = transform()->position();
    for (const Template& recipe : EffectsOnCollision) {
        if (!recipe) continue;
        GameObject* impact = world()->Instantiate(recipe, at, Quaternion::identity(), nullptr);
        if (!impact) continue;
        // Called once per spawned impact, so a skill with two templates checks the hero twice.
        SetDamageAndTrigger(impact->transform()->position());
        if (flying) impact->transform()->SetRotation(transform()->rotation());
        world()->Destroy(impact, DestroyTimeDelay);
    }
}

void CollisionEffect::SetDamageAndTrigger(Vector3 position) {
    const std::vector<Collider*> found = Physics::OverlapSphere(position, radius);
    colliders.assign(found.begin(), found.end());
    // The impact sound is the second entry and plays whether or not the hero is in range.
    if (skillBossInfo.AudioList.size() > 1) GlobalAudioPlayer::PlaySFX(skillBossInfo.AudioList[1]);
    CharacterManager* hero = GameManager::i ? GameManager::i->player : nullptr;
    CharacterManager* caster = user.get();
    if (!hero || !hero->characterCombatManager) return;
    for (Collider* collider : found) {
        // Several colliders may belong to the hero; the return after the first match keeps one
        // impact to one blow.
        if (collider->GetComponentInParent<CharacterManager>() != hero) continue;
        CharacterCombatManager* combat = hero->characterCombatManager;
        if (combat->isDead || combat->stunned || combat->invincibility) return;
        const double damage =
            caster && caster->characterStats ? caster->characterStats->baseStats.damageTotal : 0.0;
        // The push runs from the impact towards the hero. Without a caster the damage is 0, but
        // the knock-down is still requested.
        combat->TakeDamage(damage, hero->transform()->position() - position, caster, true);
        return;
    }
}
