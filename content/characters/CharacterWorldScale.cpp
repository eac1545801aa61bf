#include "content/characters/CharacterWorldScale.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/World.h"

namespace CharacterWorldScale {

namespace {
constexpr float kSleepThresholdInMetres = 0.8f;
// A running character or a falling bone re-enters the broadphase tree only every few centimetres.
constexpr float kBroadphaseMarginInMetres = 0.02f;
}  // namespace

void ApplyPhysicsScale(World& world) {
    PhysicsSystem::Of(world).SetGravity(Vector3(0.0f, -9.81f * kModelScale, 0.0f));
    PhysicsSystem::SetBroadphaseMargin(kBroadphaseMarginInMetres * kModelScale);
}

void ScaleSleepThresholds(Rigidbody& body) {
    body.sleepThreshold = kSleepThresholdInMetres * kModelScale;
}

}  // namespace CharacterWorldScale
