#pragma once
// The beam (skill 2), attached to its caster: a line of light straight ahead. Every physics step it looks
// for characters in a box along the beam and, at most every timeDelayTakeDamge seconds, gives each
// standing one a light blow of the caster's magic damage that pushes it backwards.
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

class CharacterManager;
class Collider;
class LineRenderer;

class PrismBeamStatic : public Component {
public:
    float beamLength = 100.0f;
    bool beamCollides = true;
    float dmgMultiplier = 1.0f;
    float timeTakeDamage = 0.0f;
    float timeDelayTakeDamge = 0.1f;
    Ref<CharacterManager> user;
    std::vector<Ref<Collider>> hitColliders;
    // The drawing: a line from the object forward, its width pulsing about `lineWidth`.
    LineRenderer* line = nullptr;
    float lineWidth = 40.0f;
    float pulseAmount = 0.25f;
    float pulseSpeed = 14.0f;
    float textureScrollSpeed = 2.0f;  // not drawn by this renderer; kept for the look's authoring

    void DetectCollisions();
    void DealDamageToColliders(const Ref<Collider>& collider);

    void FixedUpdate() override { DetectCollisions(); }
    void Update() override;
};
