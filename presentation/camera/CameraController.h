#pragma once
// Switches between the hub and arena virtual cameras, shakes them with preset strengths, stops and
// resumes following the hero, and runs the slow motion of a landed hit, which creeps back to normal speed
// on real time unless the game is paused.
#include <vector>

#include "platform/render/NoiseSettings.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "presentation/camera/TypeCamera.h"
#include "presentation/camera/TypeShake.h"

class CameraNoise;
class VirtualCamera;

class CameraController : public Component {
public:
    // The current world's controller: the one in it, else a new one on an object named "CameraController".
    static CameraController* i();

    // Activates vcams[type] and deactivates every other camera.
    static void ChangeCam(TypeCamera type);

    std::vector<Ref<VirtualCamera>> vcams;  // indexed by TypeCamera
    Ref<Transform> playerToFollow;
    std::vector<Ref<CameraNoise>> perlinList;  // one per camera, in camera order
    NoiseSettings noiseSettings;               // profile of the noise added to a camera that has none
    float shakeDuration = 0.0f;                // seconds left, on scaled time

    float durationPunch = 0.1f;
    float amplitudePunch = 2.0f;
    float frequencyPunch = 2.0f;
    float durationPowerPunch = 0.1f;
    float amplitudePowerPunch = 3.0f;
    float frequencyPowerPunch = 3.0f;
    float durationGroundSlam = 0.5f;
    float amplitudeGroundSlam = 3.0f;
    float frequencyGroundSlam = 2.0f;
    float durationChangeHand = 1.0f;
    float amplitudeChangeHand = 5.0f;
    float frequencyChangeHand = 4.0f;

    float slowDownFactor = 0.1f;
    float slowDownDuration = 2.0f;  // real seconds from a stopped clock back to full speed
    // The physics step at full speed; the slow motion scales it with the time scale.
    static constexpr float kFixedStep = 0.02f;

    // A value outside TypeShake logs "Shake type {n} is not implemented" and leaves the camera as it is.
    void ShakeCamera(TypeShake type);
    // Replaces any running shake: its gains and the time left.
    void ShakeCamera(float duration, float amplitude, float frequency);
    // Cameras 0 and 1 stop / resume following playerToFollow.
    void StopFollow();
    void KeepFollow();
    // Time scale to slowDownFactor, physics step to 0.02 s of the new scale.
    void TriggerTimeSlow();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Level of detail of the animation: around the picture, a body's size and reach in world units; posed
    // every frame up to this many times the followed hero's depth in the view.
    static constexpr float kDetailMargin = 300.0f;
    static constexpr float kFullDetailBeyondFollowed = 1.3f;

    void CollectNoise();
    void SetGains(float amplitude, float frequency);
    void SetFollow(Transform* target);
    static Ref<CameraController> instance;
};
