#pragma once
// The tutorial's step names. Each also names the controller operation that starts the step; the hub
// markers, the training stations and the arenas compare the current step with them, and the hub authors
// the steps in order.
#include <string_view>

namespace TutorialStep {
inline constexpr std::string_view EnterBoss = "EnterBoss";
inline constexpr std::string_view EnterTrainATK = "EnterTrainATK";
inline constexpr std::string_view EnterIO = "EnterIO";
inline constexpr std::string_view EnterBattleRoyale = "EnterBattleRoyale";
inline constexpr std::string_view EnterBoss2 = "EnterBoss2";
}  // namespace TutorialStep
