/*
 * Answers clock queries from the TimeState of the current world, so callers need no world pointer.
 * realtimeSinceStartup stands apart: it reads a steady system clock and ignores timeScale and
 * clamping. The routine helpers return the stored doubles, which keep more precision than the
 * float getters.
 */
#include "platform/runtime/Time.h"

#include <chrono>

#include "platform/runtime/Routine.h"
#include "platform/runtime/World.h"

namespace {
TimeState& Clock() {
    static TimeState idle;  // read when no world exists, so callers never dereference null
    World* w = World::Current();
    return w ? w->time : idle;
}
const auto processStart = std::chrono::steady_clock::now();
}  // namespace

namespace Time {
float deltaTime() {
    return Clock().deltaTime;
}
float unscaledDeltaTime() {
    return Clock().unscaledDeltaTime;
}
float fixedDeltaTime() {
    return Clock().fixedDeltaTime;
}
float timeScale() {
    return Clock().timeScale;
}
// A negative scale becomes 0, so time can stop but not run backwards.
void SetTimeScale(float scale) {
    Clock().timeScale = scale < 0.0f ? 0.0f : scale;
}
float time() {
    return static_cast<float>(Clock().time);
}
float unscaledTime() {
    return static_cast<float>(Clock().unscaledTime);
}
float realtimeSinceStartup() {
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - processStart).count();
}
int frameCount() {
    return Clock().frameCount;
}
}  // namespace Time

namespace routine_detail {
double ScaledNow() {
    return Clock().time;
}
double UnscaledNow() {
    return Clock().unscaledTime;
}
}  // namespace routine_detail
