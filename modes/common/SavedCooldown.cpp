/*
 * Keeps a countdown in a saved float: Resume repairs it and takes off the offline time once, then
 * Run takes off each frame's time.
 */
#include "modes/common/SavedCooldown.h"

#include <cmath>

#include "core/Util.h"
#include "platform/runtime/Log.h"

namespace SavedCooldown {

void Resume(const PrefFloat& saved, float cooldown, int32_t offline, std::string_view station) {
    float left = saved.Get();
    // NaN needs its own test because every comparison with it is false.
    if (std::isnan(left) || left > cooldown) {
        Log::Warning("[{}] saved \"{}\" is {}, {} the {} s cooldown; waiting {} s", station, saved.Key(),
                     left, std::isnan(left) ? "not a number of seconds for" : "more than", cooldown,
                     cooldown);
        left = cooldown;
        saved.Set(left);
    }
    // With a 600 s cooldown, a saved 900 becomes 600 and 120 s offline leave 480. A wait already
    // below 0 is left alone.
    if (left >= 0.0f) saved.Set(left - static_cast<float>(offline));
}

float Run(const PrefFloat& saved, float deltaTime) {
    float left = saved.Get();
    if (left >= 0.0f) {
        left -= deltaTime;
        saved.Set(left);
    }
    return left;
}

std::string Label(float left) {
    return left > 0.0f ? Util::ConvertTime2(static_cast<int32_t>(left)) : "";
}

}  // namespace SavedCooldown
