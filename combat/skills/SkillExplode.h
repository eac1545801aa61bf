#pragma once
// The ground slam (skill 1): one knock-down blow to every standing character within explodeRadius of the
// object, carrying the caster's magic damage. The object removes itself once its effect has played.
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

class CharacterManager;
class Collider;

class SkillExplode : public Component {
public:
    float timeDelay = 0.0f;  // not read
    float explodeRadius = 250.0f;
    float dmgMultiplier = 1.0f;
    // Seconds the object (and its effect) stays after the blow.
    float lifeTime = 2.0f;
    std::vector<Ref<Collider>> colliders;

    void Explode(CharacterManager* characterManager);
};
