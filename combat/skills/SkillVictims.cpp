/*
 * Climbs from a collider to the character that owns it and turns down those a skill must not hit.
 */
#include "combat/skills/SkillVictims.h"

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterManager.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Layers.h"

namespace SkillVictims {

CharacterManager* Of(const Ref<Collider>& collider, const CharacterManager* caster) {
    const Collider* c = collider.get();
    if (!c || c->layer() != Layers::Character) return nullptr;
    CharacterManager* victim = c->GetComponentInParent<CharacterManager>();
    if (!victim || victim == caster || victim->gameObject()->IsDestroyQueued()) return nullptr;
    // A character without a combat manager is refused too; callers rely on this and use
    // victim->characterCombatManager unchecked.
    const CharacterCombatManager* combat = victim->characterCombatManager;
    if (!combat || combat->isDead || combat->stunned) return nullptr;
    return victim;
}

}  // namespace SkillVictims
