#pragma once
// The hero's clips at the punching machine, joined to the shared character graph before any character
// takes it: the looping wind-up "StartCharge" and the actions "LowPunch", "MediumPunch" and "MaxPunch", each
// calling "PunchSandBag" as the fist lands and handing back to "None". The bag's own little graph plays
// "Shake" on its "Pad".
#include <memory>

class AnimatorController;

namespace PunchAnimations {

// Adds the four states to the character graph unless it has them; call before the hero is made.
void AddTo(AnimatorController& characters);

// The punching bag's graph: "Still", and "Shake" (the pad knocked back and wobbling) back to "Still".
std::shared_ptr<AnimatorController> BagController();

}  // namespace PunchAnimations
