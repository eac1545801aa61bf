#pragma once
// The arena display (UIMinigame, UIController::uIMinigame), hidden until an arena shows it: in the lower
// right the skill button with its cooldown cover and ready glow, the power punch meter and the dash
// button with its cooldown cover; at the top the io kill counter and the battle royale standing counter
// (each hidden; the modes show theirs). The two buttons press the keys the "UseSkill" and "Dash" actions
// are bound to, as on-screen controls.
class RectTransform;
class UIMinigame;

namespace ArenaDisplay {

inline constexpr const char* kSkillKey = "<Keyboard>/f";
inline constexpr const char* kDashKey = "<Keyboard>/leftShift";

UIMinigame* Build(RectTransform* parent);

}  // namespace ArenaDisplay
