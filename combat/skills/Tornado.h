#pragma once
// The tornado (skill 4), attached to its caster: every timeDelayTakeDamge seconds a light blow to every
// standing character within spinRadius, carrying the caster's magic damage.
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

class CharacterManager;
class Collider;

class Tornado : public Component {
public:
    float dmgMultiplier = 1.0f;
    float timeTakeDamage = 0.0f;
    float timeDelayTakeDamge = 0.1f;
    float spinRadius = 200.0f;
    std::vector<Ref<Collider>> colliders;
    Ref<CharacterManager> user;
    Ref<CharacterManager> target;  // the character being examined

    void Spin();
    void Update() override { Spin(); }
};
