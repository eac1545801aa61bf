#pragma once
// The magic projectile of a Magic station's beat. It flies on its physics body, sweeps a sphere ahead of
// itself every physics step, and pays the money and experience it was given when it strikes something;
// after 5 s without a hit it is removed without paying.
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Vector3.h"

class Rigidbody;
class SphereCollider;
class Transform;

class PrismProjectileScript : public Component {
public:
    Template impactParticle;
    // The flight effect's template; its instance once the projectile starts.
    Template projectileParticle;
    GameObject* projectileInstance = nullptr;
    Template muzzleParticle;
    std::vector<GameObject*> trailParticles;
    float colliderRadius = 1.0f;
    float collideOffset = 0.15f;
    Rigidbody* rb = nullptr;
    Transform* myTransform = nullptr;
    SphereCollider* sphereCollider = nullptr;
    float destroyTimer = 0.0f;
    bool destroyed = false;
    double reward = 0;
    double exp = 0;

    static constexpr float kLifetime = 5.0f;

    // What the projectile pays on impact.
    void GetInfo(double reward, double exp);

    void Start() override;
    void FixedUpdate() override;

private:
    void UpdateTrain();
    void DestroyMissile();
    // Moves the trails to the world root and removes them after `delay` seconds.
    void DetachTrails(float delay);
};
