/*
 * Polled each frame, it strikes once the delay has passed and reads the surroundings and the
 * caster's stats afresh for that strike.
 */
#include "combat/skills/Tornado.h"

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterManager.h"
#include "combat/CharacterStats.h"
#include "combat/skills/SkillVictims.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

void Tornado::Spin() {
    if (Time::time() - timeTakeDamage < timeDelayTakeDamge) return;
    // Stamped before the caster check, so without a caster the next try also waits out the delay.
    timeTakeDamage = Time::time();
    CharacterManager* caster = user.get();
    if (!caster || !caster->characterStats) return;
    colliders.clear();
    for (Collider* c : Physics::OverlapSphere(transform()->position(), spinRadius))
        colliders.emplace_back(c);
    const double damage = caster->characterStats->baseStats.magicDamageTotal * dmgMultiplier;
    for (const Ref<Collider>& c : colliders) {
        CharacterManager* victim = SkillVictims::Of(c, caster);
        // Overwritten for each collider, null included, so it ends as the result for the last
        // collider examined.
        target = victim;
        if (victim)
            victim->characterCombatManager->TakeDamage(
                damage, victim->transform()->position() - caster->transform()->position(), caster, false);
    }
}
