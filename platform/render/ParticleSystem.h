#pragma once
// A simple particle effect: bursts at set times and a steady rate, particles thrown from the emitter in
// a cone around its up axis, falling with gravity, fading and growing over their life. Simulated in the
// render system's post-update step on scaled time, so a headless world behaves the same.
//
// Collisions (when enabled) test each particle's step against the collisionQuery hook (the game connects
// it to physics) and the optional ground plane; a particle that hits dies (or bounces). onParticleCollision
// hears every hit; onFirstCollision only the first one after each Play.
#include <functional>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Vector3.h"

class GameObject;

struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
};

struct ParticleCollisionEvent {
    Vector3 intersection;
    Vector3 normal{0, 1, 0};
    GameObject* other = nullptr;  // nullptr for the ground plane
};

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.2f;
    Color color = Color::white();
};

class ParticleSystem : public Renderer {
public:
    // Main.
    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    float startLifetime = 1.0f;
    float startSpeed = 5.0f;
    float startSize = 0.2f;
    Color startColor = Color::white();
    float gravityModifier = 0.0f;
    int maxParticles = 500;
    // Emission.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    // Shape: a cone about the emitter's up axis, from a sphere of shapeRadius.
    float shapeAngle = 25.0f;
    float shapeRadius = 0.0f;
    // Over lifetime.
    float endAlpha = 0.0f;
    float endSizeMultiplier = 1.0f;
    // Collision.
    bool collision = false;
    bool killOnCollision = true;
    float bounce = 0.3f;
    bool collideWithPlane = false;
    float planeY = 0.0f;
    std::function<bool(Vector3 from, Vector3 to, ParticleCollisionEvent& hit)> collisionQuery;
    std::function<void(const ParticleCollisionEvent&)> onParticleCollision;
    std::function<void(const ParticleCollisionEvent&)> onFirstCollision;

    ParticleSystem();
    Kind kind() const override { return Kind::Particles; }

    // Also plays or stops every particle system below this object.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing || !live.empty(); }
    bool isEmitting() const { return playing; }
    int particleCount() const { return static_cast<int>(live.size()); }
    const std::vector<Particle>& particles() const { return live; }
    float time() const { return clock; }

    void Simulate(float deltaTime);
    void Start() override;

private:
    void Spawn();
    void ForEach(bool withChildren, const std::function<void(ParticleSystem&)>& fn);
    std::vector<Particle> live;
    bool playing = false;
    bool collidedSincePlay = false;
    bool started = false;
    float clock = 0.0f;
    float rateCarry = 0.0f;
    size_t nextBurst = 0;
    Random rng;
};
