#pragma once
// The duel fighters' own animation graph. "Idle" (ready to slap) and "WaitForGetSlapped01" (hands behind
// the back, chin up) loop. The trigger "NormalSlap" plays the variant "IDNormalSlap" (0-2), "MegaSlap" the
// variant "IDMegaSlap" (0-7, four wind-ups); each calls "OnSlapHit" as the hand lands, then a sad (normal)
// or happy (mega) gesture and the wait for the answer. "GetNormalSlap" and "GetMegaSlap" are the hit
// reactions, back to "Idle"; "Win" cheers until the duel ends.
#include <memory>

class AnimatorController;

namespace SlapAnimations {

// Seconds from a slap's start to the hand landing.
inline constexpr float kNormalImpact = 0.55f;
inline constexpr float kMegaImpact = 0.95f;
inline constexpr int kMegaClips = 4;

std::shared_ptr<AnimatorController> Controller();

}  // namespace SlapAnimations
