#pragma once
// One particle emitter of a skill's look, the hero's or a boss's, stated by what differs from the usual
// short puff; Add puts it on a child object of the skill's root. World units are centimetres.
#include "platform/runtime/Color.h"
#include "platform/runtime/Vector3.h"

class GameObject;
class ParticleSystem;

struct SkillEmitter {
    const char* name;
    Color color;
    int burst = 0;
    float rate = 0.0f;
    bool loop = false;
    float duration = 0.5f;
    float speed = 300.0f;
    float lifetime = 0.6f;
    float size = 20.0f;
    float endSize = 1.0f;
    float angle = 30.0f;
    float radius = 0.0f;
    float gravity = 0.0f;  // in g, downwards
    Vector3 at{0, 0, 0};
    Vector3 euler{0, 0, 0};  // particles leave about the emitter's up axis
    bool collides = false;   // particles die on what they touch

    // The emitter as a child of `root` on the effect layer, holding at most `maxParticles`.
    static ParticleSystem* Add(GameObject& root, const SkillEmitter& e, int maxParticles);
};
