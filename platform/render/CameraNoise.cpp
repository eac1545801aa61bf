/*
 * Turns an advancing phase into a position and a rotation offset, using sines with a different
 * seed for each axis, which CameraBrain adds to the pose.
 */
#include "platform/render/CameraNoise.h"

#include <cmath>

namespace {
// Two incommensurate sines per axis: smooth, never quite repeating, in -1..1.
float Wave(double t, float f, float seed) {
    double a = std::sin(6.2831853 * f * t + seed);
    double b = std::sin(6.2831853 * f * 2.37 * t + seed * 1.7);
    // The weights sum to 1, which is what bounds the result.
    return static_cast<float>(0.65 * a + 0.35 * b);
}
}  // namespace

void CameraNoise::Advance(float dt) {
    // Summing scaled steps lets frequencyGain change without a jump in the shake. The phase runs
    // on at zero amplitude too.
    phase += static_cast<double>(dt) * frequencyGain;
    if (amplitudeGain == 0.0f) {
        position = {};
        rotation = Quaternion::identity();
        return;
    }
    const NoiseSettings& p = noiseProfile;
    position = Vector3{Wave(phase, p.frequency.x, 0.3f) * p.positionAmplitude.x,
                       Wave(phase, p.frequency.y, 1.9f) * p.positionAmplitude.y,
                       Wave(phase, p.frequency.z, 3.1f) * p.positionAmplitude.z} *
               amplitudeGain;
    rotation = Quaternion::Euler(Wave(phase, p.frequency.x, 4.7f) * p.rotationAmplitude.x * amplitudeGain,
                                 Wave(phase, p.frequency.y, 5.3f) * p.rotationAmplitude.y * amplitudeGain,
                                 Wave(phase, p.frequency.z, 6.1f) * p.rotationAmplitude.z * amplitudeGain);
}
