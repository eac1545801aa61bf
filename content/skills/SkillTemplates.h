#pragma once
// The hero's four skill objects, the templates the skill records name ("SkillGroundSlam",
// "SkillPrismBeam", "SkillBuffStats", "SkillTornado"): the skill's component with its reach and strength,
// and the particles and lines that show it.
namespace SkillTemplates {

// Ground slam: a knock-down blow within this radius.
inline constexpr float kSlamRadius = 320.0f;
// Beam: this long ahead of the hero, this wide.
inline constexpr float kBeamLength = 700.0f;
inline constexpr float kBeamWidth = 44.0f;
// Tornado: blows within this radius of the hero.
inline constexpr float kTornadoRadius = 230.0f;

// The shop's beam demonstration is shorter, to stay on the preview stage.
inline constexpr float kShopBeamLength = 380.0f;

// Registers the four templates and the shop's demonstrations of them ("ShopSkillGroundSlam", ...: the looks
// without the blows); calling again changes nothing.
void Register();

}  // namespace SkillTemplates
