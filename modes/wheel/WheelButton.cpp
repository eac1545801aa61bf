/*
 * Turns a screen press into one spin of the wheel. The input callback only raises a flag; the next
 * Update casts the ray, OnMouseDown decides whether a spin is allowed, and Spin restarts the
 * station's cooldown and moves the button. The button and the station share the wheel's isSpining
 * flag, which is set at the press, before `clicked` fires.
 */
#include "modes/wheel/WheelButton.h"

#include "combat/input/PlayerInputSystem.h"
#include "core/GameManager.h"
#include "modes/wheel/FortuneWheelManager.h"
#include "modes/wheel/FortuneWheelTrigger.h"
#include "platform/input/InputAction.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Transform.h"
#include "platform/tween/Tween.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "services/AnalyticManager.h"

// Subscribing waits until here because the input system may be filled in only now; an enable that
// comes before Start is left to it.
void WheelButton::Start() {
    started = true;
    if (!inputSystem) inputSystem = PlayerInputSystem::i();
    Subscribe();
}

void WheelButton::OnEnable() {
    if (started) Subscribe();
}

// Safe to call repeatedly: with input not yet available it leaves `subscribed` false, so a later
// enable tries again.
void WheelButton::Subscribe() {
    if (subscribed || !inputSystem || !inputSystem->playerControl) return;
    InputAction* press = inputSystem->playerControl->MouseAndTouch.Press;
    if (!press) return;
    pressPerformed = press->performed +=
        [this](const InputActionContext& context) { OnPressPerformed(context); };
    subscribed = true;
}

// The handler captures a bare `this`, so it must not stay registered while the button is disabled.
void WheelButton::OnDisable() {
    if (!subscribed) return;
    if (inputSystem && inputSystem->playerControl)
        if (InputAction* press = inputSystem->playerControl->MouseAndTouch.Press)
            press->performed -= pressPerformed;
    subscribed = false;
}

void WheelButton::OnPressPerformed(const InputActionContext&) {
    // The press can arrive before the pointer's position of the same touch: aim once the frame's input
    // is all in.
    pendingPress = true;
}

void WheelButton::Update() {
    if (!pendingPress) return;
    // Cleared before the checks, so a press gets one try and is dropped if there is no camera.
    pendingPress = false;
    Camera* camera = GameManager::i ? GameManager::i->mainCamera : nullptr;
    if (!camera || !inputSystem) return;
    const Ray ray = camera->ScreenPointToRay(inputSystem->pointerInput);
    RaycastHit hit;
    // Trigger volumes (the floor circle) never stand in the way of the button.
    if (!Physics::Raycast(ray.origin, ray.direction, hit, Mathf::Infinity, Physics::DefaultRaycastLayers,
                          QueryTriggerInteraction::Ignore))
        return;
    if (hit.collider && hit.collider->gameObject() == gameObject()) OnMouseDown();
}

void WheelButton::OnMouseDown() {
    if (!fortuneWheelTrigger || !fortuneWheelTrigger->isUsingLuckySpin) return;
    FortuneWheelManager* wheel = fortuneWheelTrigger->wheel;
    if (!wheel || wheel->isSpining) return;
    Spin();
}

// Does not check whether a spin is allowed; OnMouseDown does. Setting isSpining at once makes it
// refuse a second press during the half second the button takes to sink.
void WheelButton::Spin() {
    if (AnalyticManager::i) AnalyticManager::i->LogEventContent("play_luckspin");
    if (fortuneWheelTrigger) {
        fortuneWheelTrigger->TimeDelayLuckySpin = fortuneWheelTrigger->defaultTimeDelayLuckySpin;
        if (fortuneWheelTrigger->wheel) fortuneWheelTrigger->wheel->isSpining = true;
    }
    Transform* t = transform();
    const Vector3 rest = t->localPosition();
    // The button may be destroyed before the tween ends, so the callback tests this reference
    // first.
    Ref<WheelButton> self(this);
    Tween::Kill(t);
    Tween::ToLocalPosition(t, {rest.x, rest.y, kPressedDepth}, kTravelSeconds).OnComplete([self] {
        if (!self) return;
        GlobalAudioPlayer::PlaySFX("Spin Wheel");
        self->clicked.Invoke();
        // Rises to the fixed rest depth, not to where it started, so a spin begun away from rest
        // still ends at 10.
        const Vector3 at = self->transform()->localPosition();
        Tween::ToLocalPosition(self->transform(), {at.x, at.y, kRestDepth}, kTravelSeconds);
    });
}
