/*
 * Emits, moves and retires particles kept in one vector. Play resets the clock and burst position;
 * Simulate advances them, emits what has come due through Spawn, then ages and moves the live
 * particles and tests them for collisions. Stopping ends emission only, so live particles finish
 * their lives unless a clear is asked for. Removal does not keep the vector's order.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/World.h"

ParticleSystem::ParticleSystem() {
    auto m = std::make_shared<Material>(ShaderKind::Particle, "Particle");
    SetSharedMaterial(m);
}

void ParticleSystem::Start() {
    static uint64_t seeds = 0;
    // The shared counter gives each system a different seed, so identical effects do not move in
    // step.
    rng.SetSeed(0x9E3779B97F4A7C15ull + ++seeds);
    // An earlier Play sets started, even if Stop followed, so Start does not override that choice.
    if (playOnAwake && !started) Play(false);
}

void ParticleSystem::ForEach(bool withChildren, const std::function<void(ParticleSystem&)>& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true))
        fn(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        p.started = true;
        // A system already playing keeps its clock and bursts; only a stopped one begins again
        // from zero.
        if (p.playing) return;
        p.playing = true;
        p.collidedSincePlay = false;
        p.clock = 0.0f;
        p.rateCarry = 0.0f;
        p.nextBurst = 0;
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEach(withChildren, [clear](ParticleSystem& p) {
        p.playing = false;
        if (clear) p.live.clear();
    });
}

void ParticleSystem::Clear() {
    live.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        Spawn();
}

void ParticleSystem::Spawn() {
    if (static_cast<int>(live.size()) >= maxParticles) return;
    Transform* t = transform();
    // A direction inside the cone around local up.
    float a = rng.Range(0.0f, 6.2831853f);
    // The tangent is the cone's radius at height 1, and the square root spreads directions evenly
    // over that disc instead of crowding the middle. At 45 degrees a random 0.25 gives 0.5. The
    // limit of 89 keeps the tangent finite.
    float spread = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad) * std::sqrt(rng.Value());
    Vector3 local = Vector3{std::cos(a) * spread, 1.0f, std::sin(a) * spread}.normalized();
    Particle p;
    p.position = t->position() + t->rotation() * (rng.InsideUnitSphere() * shapeRadius);
    p.velocity = t->rotation() * local * startSpeed;
    // The lower limit keeps the division by lifetime in Simulate valid.
    p.lifetime = std::max(0.01f, startLifetime);
    p.size = startSize;
    p.color = startColor;
    live.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    if (playing) {
        float before = clock;
        clock += dt;
        // Bursts have to be sorted by time, since this stops at the first one not yet due.
        while (nextBurst < bursts.size() && bursts[nextBurst].time <= clock) {
            if (bursts[nextBurst].time >= before || before == 0.0f) Emit(bursts[nextBurst].count);
            ++nextBurst;
        }
        // Fractions carry over between steps: a rate of 10 with dt = 0.016 adds 0.16 each time, so
        // the first particle appears on the seventh step.
        rateCarry += rateOverTime * dt;
        int n = static_cast<int>(rateCarry);
        rateCarry -= static_cast<float>(n);
        Emit(n);
        if (clock >= duration) {
            if (loop) {
                // Time past the end counts towards the next round: duration 5 and clock 5.1 leave
                // 0.1, and bursts earlier than that fire at once.
                clock = std::fmod(clock, std::max(duration, 1e-3f));
                nextBurst = 0;
                while (nextBurst < bursts.size() && bursts[nextBurst].time < clock) {
                    Emit(bursts[nextBurst].count);
                    ++nextBurst;
                }
            } else {
                playing = false;
            }
        }
    }
    const Vector3 gravity{0, -9.81f * gravityModifier, 0};
    for (size_t i = 0; i < live.size();) {
        Particle& p = live[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, and i stays put because that one has not been
            // updated yet.
            live[i] = live.back();
            live.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        Vector3 from = p.position, to = p.position + p.velocity * dt;
        bool died = false;
        if (collision) {
            ParticleCollisionEvent hit;
            bool struck = false;
            if (collisionQuery && collisionQuery(from, to, hit)) struck = true;
            if (!struck && collideWithPlane && from.y >= planeY && to.y < planeY) {
                // The share of the step before the plane: falling from 3 to -1 through a plane at
                // 0 gives 0.75.
                float k = (from.y - planeY) / std::max(1e-6f, from.y - to.y);
                hit = {Vector3::Lerp(from, to, k), Vector3::up(), nullptr};
                struck = true;
            }
            if (struck) {
                if (onParticleCollision) onParticleCollision(hit);
                if (!collidedSincePlay) {
                    collidedSincePlay = true;
                    if (onFirstCollision) onFirstCollision(hit);
                }
                if (killOnCollision) {
                    died = true;
                } else {
                    // The small lift keeps the next step from starting on the surface just hit.
                    to = hit.intersection + hit.normal * 0.001f;
                    p.velocity = Vector3::Reflect(p.velocity, hit.normal) * bounce;
                }
            }
        }
        if (died) {
            live[i] = live.back();
            live.pop_back();
            continue;
        }
        p.position = to;
        float life = p.age / p.lifetime;
        // Fades from the start alpha to endAlpha times it: 0.8 with endAlpha 0 is 0.4 at half
        // life.
        p.color.a = startColor.a + (endAlpha * startColor.a - startColor.a) * life;
        p.size = startSize * (1.0f + (endSizeMultiplier - 1.0f) * life);
        ++i;
    }
}
