/*
 * Switches virtual cameras, drives their noise for shakes and eases the game clock back after a
 * slow-down. A mode change arrives through a static hook and reaches the cameras by way of
 * ChangeCam and i(). A shake writes gains to the noise components gathered in perlinList, and
 * Update counts shakeDuration down and zeroes them. TriggerTimeSlow lowers the time scale and the
 * physics step together, and the same Update raises both again. Awake also hands the animation
 * system a view of the main camera for its level of detail.
 */
#include "presentation/camera/CameraController.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "core/GameManager.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraNoise.h"
#include "platform/render/VirtualCamera.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"

Ref<CameraController> CameraController::instance;

namespace {
// The hub camera in the hub, the arena camera in the three arenas; the slap duel keeps the one it has.
void FollowMode(CurrentMiniGame mode) {
    switch (mode) {
        case CurrentMiniGame::None:
            CameraController::ChangeCam(TypeCamera::Idle);
            break;
        case CurrentMiniGame::BattleRoyale:
        case CurrentMiniGame::IO:
        case CurrentMiniGame::Boss:
            CameraController::ChangeCam(TypeCamera::Minigame);
            break;
        default:
            break;
    }
}
const Hook<void(CurrentMiniGame)>::Registration followMode(GameManager::OnChangeMiniGame(), &FollowMode);
}  // namespace

// The cached controller is used only if it belongs to the current world, so one left from an
// earlier world is passed over. Without a current world the result is null, which callers have to
// test. A controller made here starts with no vcams, so ChangeCam switches nothing until they are
// filled in.
CameraController* CameraController::i() {
    World* w = World::Current();
    if (!w) return nullptr;
    if (CameraController* c = instance.get(); c && c->world() == w) return c;
    if (auto* found = w->FindObjectOfType<CameraController>(true)) {
        instance = found;
        return found;
    }
    auto* made = w->CreateGameObject("CameraController")->AddComponent<CameraController>();
    instance = made;
    return made;
}

void CameraController::ChangeCam(TypeCamera type) {
    CameraController* c = i();
    if (!c) return;
    // The enum value is the index: Minigame (1) turns camera 1 on and camera 0 off. An index past
    // the end matches no camera, so the loop turns them all off.
    const auto wanted = static_cast<size_t>(type);
    for (size_t index = 0; index < c->vcams.size(); ++index)
        if (VirtualCamera* cam = c->vcams[index].get()) cam->gameObject()->SetActive(index == wanted);
}

void CameraController::Awake() {
    // Only a live controller of the same world counts as a rival; one from another world is simply
    // replaced.
    if (CameraController* other = instance.get(); other && other != this && other->world() == world()) {
        Log::Warning("[camera] A second CameraController was removed");
        world()->Destroy(gameObject());
        return;
    }
    instance = this;
    // Bodies out of the picture, or far beyond the one it follows, pose their bones less often.
    AnimationSystem::For(*world()).SetDetailViewSource(
        [self = Ref<CameraController>(this)]() -> std::optional<AnimationSystem::DetailView> {
            // The animation system keeps this lambda after Awake returns, so it holds a Ref and
            // gives no view once the controller is gone.
            if (!self) return std::nullopt;
            const Camera* camera = Camera::MainOf(*self->world());
            if (!camera || camera->orthographic || !camera->isActiveAndEnabled()) return std::nullopt;
            AnimationSystem::DetailView view;
            const Transform* eye = camera->transform();
            view.eye = eye->position();
            view.rotation = eye->rotation();
            // Half the field of view, in radians: 60 degrees gives tan 30 = 0.577, half the
            // picture's height at depth 1.
            view.tanHalfHeight = std::tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad);
            view.aspect = camera->aspect();
            view.margin = kDetailMargin;
            // Full detail at any depth, unless a followed hero in front of the eye sets a limit
            // below.
            view.fullDetailDepth = std::numeric_limits<float>::infinity();
            if (const Transform* followed = self->playerToFollow.get()) {
                // Depth along the view direction, not the straight distance. A hero at depth 1000
                // gives full detail up to 1000 * 1.3 = 1300; one behind the eye has a negative
                // depth and sets no limit.
                const float depth =
                    Vector3::Dot(followed->position() - view.eye, view.rotation * Vector3::forward());
                if (depth > 0.0f) view.fullDetailDepth = depth * kFullDetailBeyondFollowed;
            }
            return view;
        });
}

void CameraController::Start() {
    CollectNoise();
}

void CameraController::OnDestroy() {
    // A removed duplicate also gets here, and must not clear the reference to the controller that
    // stays.
    if (instance.get() == this) instance.Reset();
}

void CameraController::CollectNoise() {
    perlinList.clear();
    for (auto& ref : vcams) {
        VirtualCamera* cam = ref.get();
        if (!cam) {
            // A missing camera still takes a slot, so indexes match vcams and the size test in
            // ShakeCamera does not force a rebuild on every shake.
            perlinList.emplace_back(nullptr);
            continue;
        }
        CameraNoise* noise = cam->noise();
        if (!noise) {
            noise = cam->gameObject()->AddComponent<CameraNoise>();
            noise->noiseProfile = noiseSettings;
            // Zero gains keep the added noise still until a shake sets them; noise already on a
            // camera keeps its own values until then.
            noise->amplitudeGain = 0.0f;
            noise->frequencyGain = 0.0f;
        }
        perlinList.emplace_back(noise);
    }
}

void CameraController::ShakeCamera(TypeShake type) {
    switch (type) {
        case TypeShake::normalPunch:
            ShakeCamera(durationPunch, amplitudePunch, frequencyPunch);
            return;
        case TypeShake::powerPunch:
            ShakeCamera(durationPowerPunch, amplitudePowerPunch, frequencyPowerPunch);
            return;
        case TypeShake::GroundSlam:
            ShakeCamera(durationGroundSlam, amplitudeGroundSlam, frequencyGroundSlam);
            return;
        case TypeShake::ChangeHand:
            ShakeCamera(durationChangeHand, amplitudeChangeHand, frequencyChangeHand);
            return;
    }
    Log::Error("[camera] Shake type {} is not implemented", static_cast<int32_t>(type));
}

void CameraController::ShakeCamera(float duration, float amplitude, float frequency) {
    // A shake asked for before Start (same frame as the build) still needs the noise components.
    if (perlinList.size() != vcams.size()) CollectNoise();
    // The duration has to be above 0, since Update clears the gains only when this countdown
    // crosses zero.
    shakeDuration = duration;
    SetGains(amplitude, frequency);
}

void CameraController::SetGains(float amplitude, float frequency) {
    for (auto& ref : perlinList)
        if (CameraNoise* noise = ref.get()) {
            noise->amplitudeGain = amplitude;
            noise->frequencyGain = frequency;
        }
}

void CameraController::SetFollow(Transform* target) {
    // Only the first two cameras take the target; a further one keeps what it follows.
    for (size_t index = 0; index < vcams.size() && index < 2; ++index)
        if (VirtualCamera* cam = vcams[index].get()) cam->SetFollow(target);
}

void CameraController::StopFollow() {
    SetFollow(nullptr);
}

void CameraController::KeepFollow() {
    // StopFollow leaves playerToFollow alone, which is what makes resuming possible. If the hero
    // is gone, this passes null and acts like StopFollow.
    SetFollow(playerToFollow.get());
}

void CameraController::TriggerTimeSlow() {
    // The scale goes first because the step is worked out from it: a factor of 0.1 gives 0.02 *
    // 0.1 = 0.002.
    Time::SetTimeScale(slowDownFactor);
    world()->time.fixedDeltaTime = kFixedStep * Time::timeScale();
}

void CameraController::Update() {
    if (shakeDuration > 0.0f) {
        // This is scaled time, so a shake that runs during slow motion lasts longer on the real
        // clock.
        shakeDuration -= Time::deltaTime();
        if (shakeDuration <= 0.0f) SetGains(0.0f, 0.0f);
    }
    // Real time, so the recovery runs at the same pace however slow the game clock is. The physics step
    // comes back with the time scale (a step stays 0.02 s of real time): left at the slowed step, every
    // landed blow would leave the physics stepping ten times as often for the rest of the run.
    const float scale = Time::timeScale();
    // While the game is paused the scale is left alone, so a stopped clock does not creep forward.
    if (scale < 1.0f && !GameManager::isPausing) {
        // The recovery is linear: from 0.1 with a duration of 2 it takes 0.9 * 2 = 1.8 real
        // seconds. A duration of 0 jumps straight to full speed, which also avoids dividing by
        // zero.
        const float next =
            slowDownDuration > 0.0f ? scale + Time::unscaledDeltaTime() / slowDownDuration : 1.0f;
        Time::SetTimeScale(Mathf::Clamp01(next));
        // At scale 0 the step would become 0 as well, so the last one is kept.
        if (Time::timeScale() > 0.0f) world()->time.fixedDeltaTime = kFixedStep * Time::timeScale();
    }
}
