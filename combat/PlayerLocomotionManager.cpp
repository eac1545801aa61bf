/*
 * Turns the input system's stick values into walking, turning and a timed dash.
 * HandlePlayerMovement copies the input first, then moves, then turns, so both steps work from the
 * same frame's values; canMove and canRotate gate them separately. The turn leaves its target
 * direction in a field, and a dash snaps to that direction before its coroutine pushes the body
 * forward. canDash is the lock between HandleDashing, which refuses while it is false, and the
 * coroutine, which frees it after the cooldown.
 */
#include "combat/PlayerLocomotionManager.h"

#include "combat/CharacterStats.h"
#include "combat/PlayerAnimatorManager.h"
#include "combat/PlayerManager.h"
#include "combat/input/PlayerInputSystem.h"
#include "core/GameManager.h"
#include "core/UIController.h"
#include "core/data/DataController.h"
#include "core/ui/UIMinigame.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Image.h"
#include "platform/ui/UITween.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "presentation/effects/EffectManager.h"

namespace {
// The camera the hero walks relative to: the game manager's, else the world's main one.
const Transform* ViewTransform() {
    if (GameManager::i && GameManager::i->mainCamera) return GameManager::i->mainCamera->transform();
    if (Camera* main = Camera::main()) return main->transform();
    // With no camera at all StickDirection falls back to the world's own axes.
    return nullptr;
}

// A world without a game manager counts as the hub, so a dash there costs no mana and comes back
// quickly.
bool InHub() {
    return !GameManager::i || GameManager::i->currentMiniGame == CurrentMiniGame::None;
}
}  // namespace

void PlayerLocomotionManager::Awake() {
    CharacterLocomotionManager::Awake();
    if (!player) player = GetComponent<PlayerManager>();
    originalDash = dashingPower;
}

void PlayerLocomotionManager::HandlePlayerMovement() {
    GetMovementInput();
    HandleGroundedMovement();
    HandleRotation();
}

void PlayerLocomotionManager::GetMovementInput() {
    PlayerInputSystem* input = PlayerInputSystem::i();
    // Without an input system the three values keep what they last held.
    if (!input) return;
    verticalMovement = input->verticalInput;
    horizontalMovement = input->horizontalInput;
    moveAmount = input->moveAmount;
}

Vector3 PlayerLocomotionManager::StickDirection() const {
    Vector3 forward = Vector3::forward();
    Vector3 right = Vector3::right();
    if (const Transform* view = ViewTransform()) {
        forward = view->forward();
        right = view->right();
    }
    // Normalised before flattening: a camera tilted down gives a shorter flat step, as the game has it.
    Vector3 direction = (forward * verticalMovement + right * horizontalMovement).normalized();
    // With the view pitched 60 degrees down, a full forward stick leaves a flat length of 0.5, so
    // the hero covers half the distance.
    direction.y = 0.0f;
    return direction;
}

void PlayerLocomotionManager::HandleGroundedMovement() {
    if (!player || !player->canMove) return;
    moveDirection = StickDirection();
    // The direction's length does not depend on the tilt, so moveAmount just picks the gait: 0.5
    // still walks at 2 x 100 units per second, 0.6 runs at 5 x 100.
    const float speed = moveAmount > 0.5f ? runningSpeed : walkingSpeed;
    if (player->characterController)
        player->characterController->Move(moveDirection * speed * Time::deltaTime() * speedMultiplier);
}

void PlayerLocomotionManager::HandleRotation() {
    if (!player || !player->canRotate) return;
    targetRotationDirection = StickDirection();
    // Without stick input the direction is zero and gives LookRotation nothing to face. The
    // current forward stands in, which keeps the facing and leaves the dash a usable direction.
    if (targetRotationDirection.sqrMagnitude() < 1e-10f) targetRotationDirection = transform()->forward();
    const Quaternion target = Quaternion::LookRotation(targetRotationDirection);
    // Closes a share of the remaining angle each frame, 15 x 0.02 = 0.3 at 50 frames per second,
    // so the turn slows as it nears its target.
    transform()->SetRotation(
        Quaternion::Slerp(transform()->rotation(), target, rotationSpeed * Time::deltaTime()));
}

void PlayerLocomotionManager::HandleDashing() {
    if (!player || player->isPerformingAction || !canDash) return;
    CharacterStats* stats = player->characterStats;
    if (stats && stats->baseStats.manaCurrent < dashInfo.manaCost) {
        UIController::Notify("没有足够能量");
        return;
    }
    if (DataController::i) {
        if (const SkillInfo* row = DataController::i->GetSkillInfoByName("Dash"))
            dashInfo = *row;
        else
            Log::Error("[combat] skills.json: no skill row named \"Dash\"; the dash costs nothing");
    }
    // Snaps to the last wanted direction instead of easing, because DashRoutine moves along the
    // body's forward. The field is still zero if no turn step has run yet; the facing then stays.
    if (targetRotationDirection.sqrMagnitude() >= 1e-10f)
        transform()->SetRotation(Quaternion::LookRotation(targetRotationDirection));
    if (player->playerAnimatorManager)
        player->playerAnimatorManager->PlayTargetActionAnimation("Dash", true, false, false, false, 0.2f);
    GlobalAudioPlayer::PlaySFX("Dash");
    if (EffectManager* effects = EffectManager::i()) effects->PlayEffect("Dash", transform()->position());
    if (!InHub() && stats) stats->ManaValueChange(-dashInfo.manaCost);
    // One handle holds the dash, so an earlier routine cannot run on beside the new one and free
    // canDash too soon.
    StopCoroutine(dashRoutine);
    dashRoutine = StartCoroutine(DashRoutine());
}

Routine PlayerLocomotionManager::DashRoutine() {
    // Stays false through the dash and the cooldown. Stopping this routine early leaves it false,
    // so whoever does that has to raise it again.
    canDash = false;
    UIMinigame* display = UIMinigame::Current();
    // Held as a Ref and asked again after the waits, so an image that went away meanwhile is
    // skipped.
    Ref<Image> fill(display ? display->ic_dashCount : nullptr);
    if (fill) fill->SetFillAmount(1.0f);
    // Whole frames are counted, so the dash can overrun its time: at a steady 0.06 s a frame, four
    // moves of 120 units make 480 instead of 400.
    for (float elapsed = 0.0f; elapsed < dashingTime; elapsed += Time::deltaTime()) {
        CharacterController* controller = player ? player->characterController : nullptr;
        if (controller && controller->enabled())
            controller->Move(transform()->forward() * dashingPower * Time::deltaTime());
        co_await NextFrame();
    }
    // The hub lets the hero dash again almost at once; arenas use the row's cooldown.
    const float coolDown = InHub() ? dashingTime : dashInfo.coolDown;
    // The bar drains over the same time the routine waits, so it is empty when the dash is free
    // again.
    if (Image* image = fill.get()) UITween::ToFillAmount(image, 0.0f, coolDown).SetEase(Ease::Linear);
    co_await Seconds(coolDown);
    canDash = true;
}
