#pragma once
// On a boss skill object that strikes when its particles hit something. Only the first particle
// collision counts: the object goes (DestoyMainEffect), each impact template is spawned where the object
// is and strikes the hero within `radius` of it, and the impacts are removed DestroyTimeDelay later.
// Particles pass through the boss that cast them; only the hero is ever struck.
#include <vector>

#include "core/data/SkillBossInfo.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Template.h"

class CharacterManager;
class Collider;
struct ParticleCollisionEvent;

class CollisionEffect : public Component {
public:
    std::vector<Template> EffectsOnCollision;
    float DestroyTimeDelay = 5.0f;
    bool DestoyMainEffect = true;
    bool notDealDamageYet = true;
    Ref<CharacterManager> user;
    SkillBossInfo skillBossInfo;
    std::vector<Ref<Collider>> colliders;
    float radius = 100.0f;
    // What the particles collide with.
    LayerMask collidesWith =
        LayerMask::Of(Layers::Default) | LayerMask::Of(Layers::Ground) | LayerMask::Of(Layers::Character);

    // Strikes the hero within radius of position, knocking it down.
    void SetDamageAndTrigger(Vector3 position);
    // The first particle collision of the object (later ones are ignored).
    void OnFirstParticleCollision();

    void Start() override;

private:
    bool ParticleHits(Vector3 from, Vector3 to, ParticleCollisionEvent& hit) const;
};
