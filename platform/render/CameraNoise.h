#pragma once
// Shake on a virtual camera: its profile scaled by amplitudeGain (size) and frequencyGain (speed). Gains
// of 0 hold the camera still. Runs on unscaled time, so slow motion does not freeze a shake.
#include "platform/render/NoiseSettings.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Quaternion.h"

class CameraNoise : public Component {
public:
    NoiseSettings noiseProfile;
    float amplitudeGain = 0.0f;
    float frequencyGain = 0.0f;

    // Advances the noise clock and gives this frame's offsets (camera-local position, rotation).
    void Advance(float unscaledDeltaTime);
    Vector3 positionOffset() const { return position; }
    Quaternion rotationOffset() const { return rotation; }

private:
    double phase = 0.0;
    Vector3 position;
    Quaternion rotation;
};
