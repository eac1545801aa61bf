#pragma once
// The game world is in centimetre-like units (a grown character is about 180 tall) while body models and
// the skeleton are authored in metres; physics constants follow the world's scale.
class Rigidbody;
class World;

namespace CharacterWorldScale {

inline constexpr float kModelScale = 100.0f;

// Gravity of 9.81 m/s² in world units, for rigid bodies (ragdolls, props), and the broadphase's margin
// in world units. Character controllers fall by their own locomotion code.
void ApplyPhysicsScale(World& world);
// A body's linear sleep threshold from metres per second to world units; angular ones do not scale.
void ScaleSleepThresholds(Rigidbody& body);

}  // namespace CharacterWorldScale
