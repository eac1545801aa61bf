#pragma once
// The bosses' skill objects, the templates the boss skill records name: for each skill its object
// ("BossSkill1".."BossSkill5"), its activation ("BossSkill1Trigger"..) and its warning marker on the
// ground ("BossDangerZone1".."BossDangerZone5"), and the impacts the striking objects spawn. Each skill
// has its own colours and shapes so that a player reads it before it lands:
//   1 a red disc where the hero stands and a meteor falling onto it;
//   2 a blue energy ball; 3 three fireballs along three arrows 30 degrees apart;
//   4 a ring about the boss and a whirlwind; 5 a long strip before the boss, then the charge.
namespace BossSkillTemplates {

// Skill 1's strike: the hero within this of the point is struck; the danger zone has this radius.
inline constexpr float kStrikeRadius = 130.0f;
// Projectile reach of skills 2 and 3 when they hit.
inline constexpr float kBlastRadius = 140.0f;
inline constexpr float kFireballRadius = 110.0f;
// Flight speeds, units per second.
inline constexpr float kBlastSpeed = 900.0f;
inline constexpr float kFireballSpeed = 800.0f;
// Height a meteor falls from.
inline constexpr float kMeteorHeight = 700.0f;

// Registers the templates; calling again changes nothing.
void Register();

}  // namespace BossSkillTemplates
