#pragma once
// The fighting states of the characters' animation graph and their procedural clips:
//   "Punch1".."Punch4" (jab, cross, hook, uppercut; hands left, right, left, right) and "PowerPunch",
//   each calling DealDamage with its hand at the moment of impact;
//   "Damage" and "DamageBack" (a blow from behind or the side, and one from the front);
//   "StandUpFaceDown" and "StandUpFaceUp" (from the floor after a ragdoll fall), "Revive";
//   "Skill1".."Skill4", each calling TriggerSkill when the skill takes effect; the beam and the tornado
//   hold their pose ("Skill2Hold", "Skill4Hold") while the bool "isUsingSkill" is set.
// Every one hands back to "None", whose ResetActionFlag ends the action (and a knock-down).
struct AnimatorControllerLayer;

namespace FightAnimations {

// Seconds from a punch's start to its blow.
inline constexpr float kPunchImpact = 0.16f;
inline constexpr float kPowerPunchImpact = 0.38f;
// Length of a stand-up clip.
inline constexpr float kStandUpLength = 1.1f;

void Add(AnimatorControllerLayer& layer);

}  // namespace FightAnimations
