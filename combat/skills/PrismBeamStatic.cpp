/*
 * Update draws the beam, while each physics step searches the space it covers and deals the
 * damage. They share the line's start width, so the search box pulses with the drawing.
 */
#include "combat/skills/PrismBeamStatic.h"

#include <cmath>

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterManager.h"
#include "combat/CharacterStats.h"
#include "combat/skills/SkillVictims.h"
#include "platform/physics/Physics.h"
#include "platform/render/LineRenderer.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

void PrismBeamStatic::Update() {
    if (!line) return;
    // With the default values the start width swings between 30 and 50 around 40.
    const float pulse = 1.0f + pulseAmount * std::sin(Time::time() * pulseSpeed);
    line->startWidth = lineWidth * pulse;
    line->endWidth = lineWidth * 0.6f * pulse;
    const Transform* t = transform();
    line->SetPositions({t->position(), t->position() + t->forward() * beamLength});
}

void PrismBeamStatic::DetectCollisions() {
    const Transform* t = transform();
    // The box is given by its centre and half sizes: a beam of 100 has its centre 50 ahead and
    // reaches 50 each way, from the object to the tip.
    const Vector3 center = t->position() + t->forward() * (beamLength / 2.0f) + t->up() * 10.0f;
    const float width = line ? line->startWidth : lineWidth;
    hitColliders.clear();
    for (Collider* c :
         Physics::OverlapBox(center, Vector3(width / 2.0f, 0.5f, beamLength / 2.0f),
                             Quaternion::LookRotation(t->forward()), LayerMask::Of(Layers::Character)))
        hitColliders.emplace_back(c);
    // Tested once, before the loop: each blow resets timeTakeDamage, so a test inside it would let
    // only the first collider through.
    if (Time::time() - timeTakeDamage < timeDelayTakeDamge) return;
    for (const Ref<Collider>& c : hitColliders)
        DealDamageToColliders(c);
}

void PrismBeamStatic::DealDamageToColliders(const Ref<Collider>& collider) {
    timeTakeDamage = Time::time();
    CharacterManager* caster = user.get();
    if (!caster || !caster->characterStats) return;
    CharacterManager* victim = SkillVictims::Of(collider, caster);
    if (!victim) return;
    // The push goes against the victim's own facing, whichever side the beam comes from.
    victim->characterCombatManager->TakeDamage(
        caster->characterStats->baseStats.magicDamageTotal * dmgMultiplier, -victim->transform()->forward(),
        caster, false);
}
