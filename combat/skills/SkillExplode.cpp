/*
 * Collects the colliders around the object, lets SkillVictims::Of filter them and deals the same
 * damage to each character that passes.
 */
#include "combat/skills/SkillExplode.h"

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterManager.h"
#include "combat/CharacterStats.h"
#include "combat/skills/SkillVictims.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/World.h"

void SkillExplode::Explode(CharacterManager* caster) {
    // Queued before the early return, so the object goes away even when there is no caster to take
    // damage from.
    world()->Destroy(gameObject(), lifeTime);
    if (!caster || !caster->characterStats) return;
    const Vector3 center = transform()->position();
    colliders.clear();
    for (Collider* c : Physics::OverlapSphere(center, explodeRadius))
        colliders.emplace_back(c);
    const double damage = caster->characterStats->baseStats.magicDamageTotal * dmgMultiplier;
    // Of runs right before each blow, so a character already dead or stunned is passed over when
    // another of its colliders comes up.
    for (const Ref<Collider>& c : colliders)
        if (CharacterManager* victim = SkillVictims::Of(c, caster))
            victim->characterCombatManager->TakeDamage(
                damage, victim->transform()->position() - caster->transform()->position(), caster, true);
}
