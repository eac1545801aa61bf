/*
 * Turns pointer events into on-screen stick input and, on release, sometimes into a dash press.
 * OnPointerDown clears the gesture's totals, OnDrag adds to them, and Release judges and clears
 * them; both lifting the finger and disabling the component end there. Update works apart from the
 * gesture, timing the idle hint from the player input's state.
 */
#include "combat/input/JoystickHandle.h"

#include <initializer_list>

#include "combat/input/PlayerInputSystem.h"
#include "core/GameManager.h"
#include "core/UIController.h"
#include "platform/input/InputSystem.h"
#include "platform/input/OnScreenButton.h"
#include "platform/input/OnScreenStick.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
// The stick is built with the hero, after the hub: the panel registry takes the world's when none was
// linked, and hides it while the overview is zoomed.
void LinkStick(UIController& ui) {
    if (!ui.control) ui.control = ui.world()->FindObjectOfType<JoystickHandle>(true);
}
void HideStickWhileZoomed(UIController& ui) {
    if (ui.control) ui.control->gameObject()->SetActive(!ui.isZoom);
}
// These two objects exist only to register the functions above; at namespace scope they last for
// the whole run.
const Hook<void(UIController&)>::Registration linkStick(UIController::OnStart(), &LinkStick);
const Hook<void(UIController&)>::Registration hideStick(UIController::OnZoom(), &HideStickWhileZoomed);
}  // namespace

namespace {
// A panel up over the hub: the hero cannot walk there, and the panels with a live view in a hole of their
// shade would show the hint through it.
bool PanelUp() {
    const UIController* ui = UIController::i;
    if (!ui) return false;
    // A panel counts only if its parents are active too, and links that are not set are skipped.
    for (const GameObject* panel :
         {ui->uIEnterIO, ui->uIEnterBattleRoyale, ui->uIEnterSlap, ui->uIEnterBoss, ui->uiShop,
          ui->uiSettings, ui->uIEnterVipZone, ui->uIEndVipZone, ui->changeInfoUi})
        if (panel && panel->activeInHierarchy()) return true;
    return false;
}
}  // namespace

void JoystickHandle::Start() {
    if (joyStick && !joystickBtn) joystickBtn = joyStick->GetComponent<CanvasGroup>();
    SetVisible(false);
    // Back-dates the last activity so the hint need not wait: started at 50 s, timeTouch is 40,
    // and the difference passes 10 as soon as the clock moves on.
    timeTouch = Time::time() - kIdleHintSeconds;
}

void JoystickHandle::SetVisible(bool visible) {
    // Only the opacity changes; the stick's objects stay active while unseen.
    if (joystickBtn) joystickBtn->alpha = visible ? 1.0f : 0.0f;
}

void JoystickHandle::Update() {
    PlayerInputSystem* input = PlayerInputSystem::i();
    // Keyboard and gamepad players never touch the screen: any movement or action counts as activity.
    if (input && (input->pressInput || input->moveAmount > 0.0f || input->dashInput || input->skillInput))
        timeTouch = Time::time();
    if (!tutorialGO) return;
    const bool inHub = !GameManager::i || GameManager::i->currentMiniGame == CurrentMiniGame::None;
    const bool show = Time::time() - timeTouch > kIdleHintSeconds && inHub && !PanelUp();
    if (show && hintText) {
        // Chosen again on every frame the hint shows, so changing device changes the words.
        // Anything but keyboard, mouse or gamepad, including no device yet, gets the drag wording.
        const InputSystem* devices = InputSystem::Current();
        const InputDeviceKind last = devices ? devices->lastDevice() : InputDeviceKind::None;
        hintText->text = last == InputDeviceKind::Keyboard || last == InputDeviceKind::Mouse ? kHintKeys
                         : last == InputDeviceKind::Gamepad                                  ? kHintStick
                                                                                             : kHintDrag;
    }
    if (tutorialGO->activeSelf() != show) tutorialGO->SetActive(show);
}

void JoystickHandle::OnPointerDown(PointerEventData& data) {
    // Moved before the press is passed on, so the stick is already under the finger when it
    // receives it.
    if (joyStick) joyStick->transform()->SetPosition(Vector3(data.position.x, data.position.y, 0.0f));
    if (onScreenStick) onScreenStick->OnPointerDown(data.position);
    SetVisible(true);
    totalDistance = 0.0f;
    holdTime = 0.0f;
    startPosition = data.position;
}

void JoystickHandle::OnDrag(PointerEventData& data) {
    if (onScreenStick) onScreenStick->OnDrag(data.position);
    const float d = data.delta.magnitude();
    const float dt = Time::deltaTime();
    totalDistance += d;
    holdTime += dt;
    // This is the speed of the latest drag event alone: 30 pixels in a 0.02 s frame is 1500 per
    // second. A zero frame time gives 0 instead of a division by zero.
    speed = dt > 0.0f ? d / dt : 0.0f;
}

void JoystickHandle::OnPointerUp(PointerEventData&) {
    Release();
}

void JoystickHandle::Release() {
    // With the default thresholds, 150 pixels in 0.1 s ending at 1500 per second is a flick; the
    // same drag over 0.3 s is not. A tap without a drag has no distance, so a speed left from an
    // earlier gesture cannot make it dash.
    const bool flick =
        holdTime <= holdThreshold && speed > dashSpeedThreshold && totalDistance > dashDistanceThreshold;
    if (flick && onScreenButton) {
        onScreenButton->OnPointerDown();
        onScreenButton->OnPointerUp();
    }
    // Cleared after the judgement, so a second Release, such as a disable after the finger has
    // lifted, cannot dash again.
    totalDistance = 0.0f;
    holdTime = 0.0f;
    if (onScreenStick) onScreenStick->OnPointerUp();
    SetVisible(false);
}

void JoystickHandle::OnDisable() {
    Release();
}
