#pragma once
// The station targets' animation graphs: the punching bag swings away and back on "Hit", the training
// dummy rocks on its base on "Hit". A hit during a swing starts it again. Each animates one pivot below
// the animator's object ("Swing", "Wobble").
#include <memory>

class AnimatorController;

namespace StationAnimations {

inline constexpr const char* kBagPivot = "Swing";
inline constexpr const char* kDummyPivot = "Wobble";

// Shared by every station; built on first use.
std::shared_ptr<AnimatorController> Bag();
std::shared_ptr<AnimatorController> Dummy();

}  // namespace StationAnimations
