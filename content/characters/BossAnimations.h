#pragma once
// The bosses' cast states of the characters' animation graph, each calling TriggerSkill when the skill
// takes effect:
//   "SkillBoss1" arms raised to call the strikes down (the boss freezes in it while they fall);
//   "SkillBoss2" a one-handed blast; "SkillBoss3" both arms flung out for the three projectiles;
//   "SkillBoss4" a crouch into the spin, held ("SkillBoss4Hold") while "isUsingSkill" is set;
//   "SkillBoss5" head down for the charge, held ("SkillBoss5Hold") while "isUsingSkill" is set.
// Each hands back to "None", whose ResetActionFlag ends the action.
struct AnimatorControllerLayer;

namespace BossAnimations {

// Seconds from a cast's start to its trigger.
inline constexpr float kStrikeCall = 0.55f;
inline constexpr float kBlast = 0.5f;
inline constexpr float kVolley = 0.6f;
inline constexpr float kSpinUp = 0.35f;
inline constexpr float kCharge = 0.7f;

void Add(AnimatorControllerLayer& layer);

}  // namespace BossAnimations
