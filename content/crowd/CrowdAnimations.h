#pragma once
// The gym crowd's animation graph: "Movement" plays the characters' walk cycle (the float "Speed" is
// kept for the graph's readers; a rate scaled by it would stretch a stopped state's fades forever); "Bicep"
// curls both dumbbells in a loop and hands back to "Movement" on the trigger "Move". Gym-goers enter "Bicep"
// by a cross-fade from code.
#include <memory>

class AnimatorController;

namespace CrowdAnimations {

// Shared by every gym-goer; built on first use.
std::shared_ptr<AnimatorController> Controller();

}  // namespace CrowdAnimations
