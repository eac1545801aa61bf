#pragma once
// How a looping tween starts each new cycle.
enum class LoopType {
    Restart,      // jumps back to the start value
    Yoyo,         // runs backwards on every other cycle
    Incremental,  // each cycle continues from the last end value by the same change
};
