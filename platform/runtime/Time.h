#pragma once
// Frame clock of a world. Scaled time stops with timeScale 0; unscaled time never does. A long frame is
// clamped to maximumDeltaTime before scaling, so a hitch cannot launch a burst of physics steps.

struct TimeState {
    // Time comparisons allow for float drift, so a 0.5 s wait stepped at 1/60 s ends on frame 30, not 31.
    static constexpr double kEpsilon = 1e-6;

    float deltaTime = 0.0f;          // scaled and clamped; fixedDeltaTime inside a fixed step
    float unscaledDeltaTime = 0.0f;  // real seconds of the last frame
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0.0;          // scaled seconds since start; the fixed clock inside a fixed step
    double unscaledTime = 0.0;  // real seconds since start
    double fixedTime = 0.0;
    double fixedAccumulator = 0.0;
    int frameCount = 0;
    bool inFixedTimeStep = false;
    float frameDeltaTime = 0.0f;  // scaled delta of the frame, kept while a fixed step overrides deltaTime
    double frameTime = 0.0;
};

// Reads the clock of the current world (the one being stepped, or the last made current).
namespace Time {
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
float timeScale();
void SetTimeScale(float scale);
float time();
float unscaledTime();
float realtimeSinceStartup();
int frameCount();
}  // namespace Time
