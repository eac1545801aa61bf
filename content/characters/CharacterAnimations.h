#pragma once
// The characters' animation graph and its procedural clips. One layer: the locomotion states "Idle",
// "Walk" and "Run" chosen by the float "Speed" (0 idle, 0.5 walk, 1 run) with short cross-fades, and the
// action states, each of which hands back to "None". "None" carries ResetActionFlag and leads straight on
// to the locomotion state that "Speed" asks for. The training states "Arms", "Magic" and "Body" loop at the
// float "TrainSpeed" and call "Train" at every beat. The fighting states are FightAnimations'.
#include <memory>

class AnimatorController;

namespace CharacterAnimations {

// Seconds between two training beats at TrainSpeed 1; the authored tables are balanced for it
// (tools/generate_tables.py, BEAT_PERIOD).
inline constexpr float kTrainingBeatSeconds = 1.5f;

// Shared by every character; built on first use.
std::shared_ptr<AnimatorController> Controller();

}  // namespace CharacterAnimations
