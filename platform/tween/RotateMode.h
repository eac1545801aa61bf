#pragma once
// How a rotation tween given as Euler angles travels.
enum class RotateMode {
    Fast,           // the shortest way to the end rotation (never more than 180 degrees)
    FastBeyond360,  // through the Euler angles as given, so 0 to 360 makes a full turn
};
