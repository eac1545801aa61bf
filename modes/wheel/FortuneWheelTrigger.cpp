/*
 * Runs the wheel's station in the world: it notices the hero, opens the view for free or after an
 * advert, and closes it again. Entering the ring sets enter, and OnTriggerStay then waits for the
 * hero to stand still before it calls EnterLuckySpin or RequestAdvert. The wheel's button starts
 * the turn, and FortuneWheelManager calls Out when the disc stops. viewOpen tells whether the
 * saved camera mask is in use and whether the hero is held.
 */
#include "modes/wheel/FortuneWheelTrigger.h"

#include <algorithm>

#include "combat/PlayerLocomotionManager.h"
#include "combat/PlayerManager.h"
#include "combat/input/JoystickHandle.h"
#include "combat/input/PlayerInputSystem.h"
#include "core/GameManager.h"
#include "core/UIController.h"
#include "core/Util.h"
#include "modes/common/SavedCooldown.h"
#include "modes/common/StationRing.h"
#include "modes/wheel/FortuneWheelManager.h"
#include "modes/wheel/WheelButton.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "services/AdManager.h"
#include "services/MaxManager.h"

namespace {

// The station whose view is open holds the hero until it closes.
Ref<FortuneWheelTrigger> openStation;

// openStation is not cleared on closing, so viewOpen decides; a destroyed station reads as null
// and releases the hero.
bool HeldAtWheel(const PlayerManager&) {
    const FortuneWheelTrigger* station = openStation.get();
    return station && station->IsViewOpen();
}

// Registered once at program start for all stations, which works because the check looks up the
// open station when it is called.
const AnyOf<bool(const PlayerManager&)>::Registration heldAtWheel(PlayerInputSystem::HeroHeld(),
                                                                  &HeldAtWheel);

// Calls SetActive only on a real change, since Update comes through here every frame.
void SetActive(GameObject* object, bool active) {
    if (object && object->activeSelf() != active) object->SetActive(active);
}

void ShowControl(bool shown) {
    if (UIController::i && UIController::i->control) SetActive(UIController::i->control->gameObject(), shown);
}

void ShowZoomButton(bool shown) {
    if (UIController::i && UIController::i->btnZoom) SetActive(UIController::i->btnZoom->gameObject(), shown);
}

Camera* MainCamera() {
    return GameManager::i ? GameManager::i->mainCamera : nullptr;
}

// Joins one bit per name; an empty list gives an empty mask.
LayerMask MaskOf(const std::vector<std::string>& names) {
    LayerMask mask = LayerMask::Nothing();
    for (const std::string& name : names)
        mask = mask | LayerMask::Of(LayerMask::NameToLayer(name));
    return mask;
}

}  // namespace

void FortuneWheelTrigger::Start() {
    if (!wheel) wheel = GetComponent<FortuneWheelManager>();
    if (circle) origincircleScale = circle->transform()->localScale();
    // Emptied first so that a repeated run does not list the layers twice; layer slots without a
    // name are left out.
    layers.clear();
    for (int layer = 0; layer < Layers::Count; ++layer)
        if (std::string name = LayerMask::LayerToName(layer); !name.empty())
            layers.push_back(std::move(name));
    SavedCooldown::Resume(TimeDelayLuckySpin, defaultTimeDelayLuckySpin, Util::timeOffline(), "wheel");
}

void FortuneWheelTrigger::OnEnable() {
    // The listening flag keeps a second enable from adding a second listener, which would start
    // two turns for one press.
    if (!btnWheel || listening) return;
    // The listener captures a bare this, so OnDisable must remove it before the component goes
    // away.
    spinListener = btnWheel->clicked.AddListener([this] {
        if (wheel) wheel->TurnWheel();
        SetActive(fingy, false);
    });
    listening = true;
}

void FortuneWheelTrigger::OnDisable() {
    if (btnWheel && listening) btnWheel->clicked.RemoveListener(spinListener);
    listening = false;
}

void FortuneWheelTrigger::Update() {
    // The cooldown runs on while the view is open; only its marks are hidden then.
    const float left = SavedCooldown::Run(TimeDelayLuckySpin, Time::deltaTime());
    // The marks are for passers-by: nothing once the wheel is free again, nor in the wheel's own view.
    const bool shown = left > 0.0f && !viewOpen;
    if (timeDelayTxt) timeDelayTxt->text = shown ? SavedCooldown::Label(left) : "";
    SetActive(adsDelayLuckySpin, shown);
}

PlayerManager* FortuneWheelTrigger::HeroOf(Collider* other) const {
    return StationRing::HeroOf(other);
}

void FortuneWheelTrigger::ScaleUp() {
    StationRing::Highlight(circle, origincircleScale);
}

void FortuneWheelTrigger::BackToOrigin() {
    StationRing::Rest(circle, origincircleScale);
}

void FortuneWheelTrigger::OnTriggerEnter(Collider* other) {
    if (!HeroOf(other)) return;
    // EnterLuckySpin clears this flag, so after a spin the hero must leave the ring and come back
    // before the view can open again.
    enter = true;
    ScaleUp();
    if (wheel) wheel->UpdateRewardValue();
}

void FortuneWheelTrigger::OnTriggerStay(Collider* other) {
    PlayerManager* hero = HeroOf(other);
    if (!hero || isUsingLuckySpin || !enter) return;
    // Walking across the ring opens nothing: the hero has to stand still and be free of any
    // action.
    if (hero->playerLocomotionManager && hero->playerLocomotionManager->moveAmount != 0.0f) return;
    if (hero->isPerformingAction) return;
    if (TimeDelayLuckySpin.Get() <= 0.0f) {
        EnterLuckySpin();
        return;
    }
    RequestAdvert();
}

void FortuneWheelTrigger::RequestAdvert() {
    AdManager* ads = AdManager::instance;
    if (!ads) return;
    const bool ready = ads->mediation && ads->mediation->IsReady(AdFormat::Rewarded);
    if (ready) {
        // Set before the advert is shown, so OnTriggerStay does not ask again on the next frame.
        isUsingLuckySpin = true;
    } else {
        // Asking again every frame would pile up a notification per frame: ask once, then wait quietly for
        // an advert to load while the hero stays.
        if (toldNoAdvert) return;
        toldNoAdvert = true;
    }
    // The advert can end after the station is gone, so its callback checks a Ref.
    Ref<FortuneWheelTrigger> self(this);
    ads->ShowReward(
        [self] {
            if (self) self->EnterLuckySpin();
        },
        [] { UIController::Notify("Ads not available"); }, kPlacement);
}

void FortuneWheelTrigger::OnTriggerExit(Collider* other) {
    if (!HeroOf(other)) return;
    BackToOrigin();
    // Out leaves the zoom button hidden; it comes back when the hero walks off.
    ShowZoomButton(true);
    toldNoAdvert = false;
    // An advert closed before it paid leaves the station marked in use with no view open; walking off
    // frees it, so the next visit can ask again.
    if (isUsingLuckySpin && !viewOpen) isUsingLuckySpin = false;
}

bool FortuneWheelTrigger::IsViewOpen() const {
    return viewOpen;
}

// Opens the view, either straight from the ring or as the advert's reward.
void FortuneWheelTrigger::EnterLuckySpin() {
    tempLayers.clear();
    for (const std::string& name : layers)
        if (name != "Skin") tempLayers.push_back(name);
    // The pointing finger is shown on the first opening only, and pressing the wheel's button
    // hides it.
    if (firstTimeSpin.Get() != 1) {
        firstTimeSpin = 1;
        SetActive(fingy, true);
    }
    if (Camera* camera = MainCamera()) {
        // Saved only when the view is closed: a second call would otherwise store the reduced
        // mask, and Out would bring the camera back without the hero's body parts. The new mask
        // joins the named layers other than Skin with the unnamed ones, each only if the camera
        // drew it before.
        if (!viewOpen) cameraMaskBefore = camera->cullingMask;
        // The layers the camera drew, less the hero's body parts, which would stand between it and the wheel.
        camera->cullingMask = LayerMask(cameraMaskBefore.value & MaskOf(tempLayers).value) |
                              LayerMask(cameraMaskBefore.value & ~MaskOf(layers).value);
    }
    ShowControl(false);
    if (wheel && wheel->btnClose) SetActive(wheel->btnClose->gameObject(), true);
    isUsingLuckySpin = true;
    SetActive(wheelCam, true);
    BackToOrigin();
    enter = false;
    ShowZoomButton(false);
    viewOpen = true;
    // Set together with viewOpen, from which point HeldAtWheel holds the hero.
    openStation = this;
}

// The mask is restored only if the view was open, since otherwise none was saved for this visit;
// viewOpen is therefore cleared after it, which also lets the hero move.
void FortuneWheelTrigger::Out() {
    // Everything the camera drew before the view opened.
    if (Camera* camera = MainCamera(); camera && viewOpen) camera->cullingMask = cameraMaskBefore;
    if (wheel && wheel->btnClose) SetActive(wheel->btnClose->gameObject(), false);
    isUsingLuckySpin = false;
    SetActive(wheelCam, false);
    ShowControl(true);
    viewOpen = false;
}
