/*
 * Turns an emitter description into a particle system on a new child of the root; position and
 * angles are local, so the emitter follows the root.
 */
#include "content/skills/SkillEmitter.h"

#include <vector>

#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

ParticleSystem* SkillEmitter::Add(GameObject& root, const SkillEmitter& e, int maxParticles) {
    GameObject* go = root.world()->CreateGameObject(e.name, root.transform());
    go->SetLayer(Layers::Effect);
    go->transform()->SetLocalPosition(e.at);
    go->transform()->SetLocalEulerAngles(e.euler);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->loop = e.loop;
    ps->duration = e.duration;
    ps->startColor = e.color;
    ps->startSpeed = e.speed;
    ps->startLifetime = e.lifetime;
    ps->startSize = e.size;
    ps->endSizeMultiplier = e.endSize;
    ps->shapeAngle = e.angle;
    ps->shapeRadius = e.radius;
    ps->gravityModifier = e.gravity * 100.0f;  // 100 per g: the world's 981 units/s^2
    ps->rateOverTime = e.rate;
    // A count of zero or less gives an empty list, so an emitter driven by rate alone has no
    // burst. Otherwise the whole count leaves at time 0.
    ps->bursts = e.burst > 0 ? std::vector<ParticleBurst>{{0.0f, e.burst}} : std::vector<ParticleBurst>{};
    ps->maxParticles = maxParticles;
    ps->collision = e.collides;
    ps->killOnCollision = true;
    return ps;
}
