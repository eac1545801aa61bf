#pragma once
// A waiting time in seconds kept in a saved float, so that it runs on while the game is closed: at 0 or
// above it runs down, below 0 it is over. Shared by the hub's attractions.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/PrefFloat.h"

namespace SavedCooldown {

// At the station's start. A damaged value (not a number, or further ahead than the whole cooldown, as after
// the clock was set back) is logged and clamped to the cooldown; then a running wait loses the seconds the
// game was closed (`offline`).
void Resume(const PrefFloat& saved, float cooldown, int32_t offline, std::string_view station);

// Every frame: a running wait loses deltaTime. Returns the seconds left (below 0 once over).
float Run(const PrefFloat& saved, float deltaTime);

// The time left as the station shows it ("09:59"); empty once the wait is over.
std::string Label(float left);

}  // namespace SavedCooldown
