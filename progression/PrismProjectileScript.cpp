/*
 * Flies a projectile by sweeping a sphere over the distance its body will cover in the coming
 * physics step, so that a fast one does not pass through a thin target. A strike moves it to the
 * contact point, plays the effects, triggers the target's animation, pays out and then tears the
 * object down; running out of time goes straight to the teardown. The amounts have to arrive
 * through GetInfo before the strike, because they start at zero.
 */
#include "progression/PrismProjectileScript.h"

#include "combat/PlayerManager.h"
#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Quaternion.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "presentation/effects/EffectManager.h"

namespace {

// The hero and its body parts never stop their own projectile; triggers (station volumes) neither.
LayerMask CastLayers() {
    const LayerMask skipped =
        LayerMask::Of(Layers::Character) | LayerMask::Of(Layers::Skin) | LayerMask::Of(Layers::Effect);
    return LayerMask(Physics::DefaultRaycastLayers.value & ~skipped.value);
}

}  // namespace

void PrismProjectileScript::GetInfo(double rewardMoney, double rewardExp) {
    reward = rewardMoney;
    exp = rewardExp;
}

void PrismProjectileScript::Start() {
    myTransform = transform();
    if (!rb) rb = GetComponent<Rigidbody>();
    if (!sphereCollider) sphereCollider = GetComponent<SphereCollider>();
    // The flight effect is parented to the projectile and travels with it, while the muzzle flash
    // below has no parent and stays at the launch point.
    if (projectileParticle)
        projectileInstance = world()->Instantiate(projectileParticle, myTransform->position(),
                                                  myTransform->rotation(), myTransform);
    GlobalAudioPlayer::PlaySFX("MagicTrainShoot");
    if (muzzleParticle) {
        GameObject* flash =
            world()->Instantiate(muzzleParticle, myTransform->position(), myTransform->rotation());
        world()->Destroy(flash, 1.5f);
    }
}

void PrismProjectileScript::FixedUpdate() {
    // Keeps a projectile that has already ended from striking and paying again if another physics
    // step still reaches it.
    if (destroyed) return;
    const float step = Time::fixedDeltaTime();
    const float radius = sphereCollider ? sphereCollider->radius : colliderRadius;
    Vector3 velocity = rb ? rb->velocity() : Vector3::zero();
    // Adds the gravity of the coming step, so the sweep uses the speed the body is about to have.
    if (rb && rb->useGravity) velocity = velocity + Physics::gravity() * step;
    const Vector3 direction = velocity.normalized();
    // At 30 units per second and a 0.02 s step the sweep covers 0.6 units.
    const float reach = velocity.magnitude() * step;

    RaycastHit hit;
    // A body at rest has no direction to cast in, so it is not swept and only ages.
    if (reach > 0.0f && Physics::SphereCast(myTransform->position(), radius, direction, hit, reach,
                                            CastLayers(), QueryTriggerInteraction::Ignore)) {
        // Has to come before the impact effect and UpdateTrain, which both read this position.
        myTransform->SetPosition(hit.point + hit.normal * collideOffset);
        if (impactParticle) {
            GameObject* impact = world()->Instantiate(impactParticle, myTransform->position(),
                                                      Quaternion::LookRotation(hit.normal));
            world()->Destroy(impact, 5.0f);
        }
        GlobalAudioPlayer::PlaySFX("MagicTrainExplode");
        GameObject* struck = hit.collider ? hit.collider->gameObject() : nullptr;
        if (struck) {
            Animator* anim = struck->GetComponent<Animator>();
            if (!anim) anim = struck->GetComponentInParent<Animator>();
            if (anim && anim->HasParameter("Hit")) anim->SetTrigger("Hit");
        }
        UpdateTrain();
        if (struck && struck->CompareTag("Destructible")) world()->Destroy(struck);
        DestroyMissile();
        return;
    }

    destroyTimer += step;
    if (destroyTimer >= kLifetime) {
        DestroyMissile();
        return;
    }
    if (direction.magnitude() > 0.0f) myTransform->SetRotation(Quaternion::LookRotation(direction));
}

void PrismProjectileScript::UpdateTrain() {
    const Vector3 from = myTransform->position();
    EffectManager* effects = EffectManager::instance;
    Transform* parent = effects ? effects->trainingPanel.get() : nullptr;
    // Money is paid even without a hero or an effect panel; experience needs the hero.
    GameManager::UpdateMoney(reward, from, true, parent, 1);
    PlayerManager* hero = GameManager::i ? GameManager::i->player : nullptr;
    if (hero) hero->UpdateExperience(exp, from, true, parent, 1);
}

void PrismProjectileScript::DetachTrails(float delay) {
    for (GameObject* trail : trailParticles) {
        if (!trail) continue;
        trail->transform()->SetParent(nullptr, true);
        world()->Destroy(trail, delay);
    }
    trailParticles.clear();
}

void PrismProjectileScript::DestroyMissile() {
    destroyed = true;
    // Trails leave the object before it is destroyed, since children go with their parent.
    DetachTrails(3.0f);
    if (projectileInstance) {
        projectileInstance->transform()->SetParent(nullptr, true);
        world()->Destroy(projectileInstance, 3.0f);
        projectileInstance = nullptr;
    }
    // Walks a copy, because SetParent takes the child out of the list being iterated.
    for (Transform* child : std::vector<Transform*>(myTransform->children())) {
        if (child->name().find("Trail") == std::string::npos) continue;
        child->SetParent(nullptr, true);
        world()->Destroy(child->gameObject(), 2.0f);
    }
    world()->Destroy(gameObject());
}
