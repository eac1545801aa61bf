/*
 * Action callbacks write to fields, and Update turns those fields into calls on the game manager
 * and the hero. Most callbacks are added once, when the control is created, while the press pair
 * comes and goes with enabling and disabling. Other code reaches the component through i(), whose
 * cached instance is also maintained by Awake and OnDestroy.
 */
#include "combat/input/PlayerInputSystem.h"

#include <cmath>

#include "combat/CharacterAnimatorManager.h"
#include "combat/PlayerCombatManager.h"
#include "combat/PlayerLocomotionManager.h"
#include "combat/PlayerManager.h"
#include "core/GameManager.h"
#include "core/ui/TriggerOpenUI.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/World.h"
#include "services/AdManager.h"

Ref<PlayerInputSystem> PlayerInputSystem::instance;
std::mutex PlayerInputSystem::lock;

namespace {
// The advert pacing counts idle time from the last press.
bool Pressing() {
    // Asking may create the input component; with no current world the answer is false.
    PlayerInputSystem* input = PlayerInputSystem::i();
    return input && input->pressInput;
}

// A hub marker opens for a hero whose stick is at rest and who performs no action.
bool HeroIdle(const Collider* hero) {
    PlayerInputSystem* input = PlayerInputSystem::i();
    if (input && input->moveAmount != 0.0f) return false;
    // A missing collider, or one with no character above it, counts as performing no action.
    auto* character = hero ? hero->GetComponentInParent<CharacterManager>() : nullptr;
    return !(character && character->isPerformingAction);
}

const Query<bool()>::Registration pressing(AdManager::PlayerPressing(), &Pressing);
const Query<bool(const Collider*)>::Registration heroIdle(TriggerOpenUI::HeroIdle(), &HeroIdle);
}  // namespace

AnyOf<bool(const PlayerManager&)>& PlayerInputSystem::HeroHeld() {
    // Built on the first call, so holders can register during static initialisation whatever order
    // the files are initialised in.
    static AnyOf<bool(const PlayerManager&)> holders;
    return holders;
}

PlayerInputSystem* PlayerInputSystem::i() {
    std::lock_guard<std::mutex> guard(lock);
    World* world = World::Current();
    PlayerInputSystem* current = instance.get();
    // The cached component is used only for the world it lives in; after a change of world the
    // search below runs again.
    if (current && current->world() == world) return current;
    if (!world) return nullptr;
    current = world->FindObjectOfType<PlayerInputSystem>();
    // The lock is still held here, so nothing that runs while the component is added may call i():
    // the same thread cannot lock a std::mutex twice.
    if (!current) current = world->CreateGameObject("PlayerInputSystem")->AddComponent<PlayerInputSystem>();
    instance = current;
    return current;
}

float PlayerInputSystem::QuantiseMoveAmount(float horizontal, float vertical) {
    // For example, (0.3, 0.1) sums to 0.4 and gives 0.5, while (0.3, 0.3) sums to 0.6 and gives 1.
    // A sum of exactly 0.5 still walks, and there is no dead zone: the smallest deflection counts
    // as walking.
    const float m = std::fmin(std::fabs(horizontal) + std::fabs(vertical), 1.0f);
    if (m > 0.5f) return 1.0f;
    if (m > 0.0f) return 0.5f;
    return 0.0f;
}

void PlayerInputSystem::Awake() {
    // The first component to wake in a world keeps the slot; one cached from another world is
    // replaced.
    if (!instance || instance->world() != world()) instance = this;
}

void PlayerInputSystem::Start() {
    SetEnabled(true);
}

void PlayerInputSystem::CreateControl() {
    playerControl = std::make_unique<PlayerControl>();
    playerControl->asset->SetInputSystem(&InputSystem::Of(*world()));
    PlayerControl& c = *playerControl;
    // Each latch is cleared only by the frame that handles it.
    auto latch = [](InputAction* action, bool& flag) {
        // The flag is captured by reference, which holds because the flags passed in are members
        // of the component that owns the action set.
        if (action) action->performed += [&flag](const InputActionContext&) { flag = true; };
    };
    if (c.PlayerMovement.Movement)
        c.PlayerMovement.Movement->performed +=
            [this](const InputActionContext& ctx) { movementInput = ctx.ReadValue<Vector2>(); };
    if (c.MouseAndTouch.OnDrag)
        c.MouseAndTouch.OnDrag->performed +=
            [this](const InputActionContext& ctx) { pointerInput = ctx.ReadValue<Vector2>(); };
    latch(c.PlayerAction.Dash, dashInput);
    latch(c.PlayerAction.UseSkill, skillInput);
    latch(c.InputButton.Money, pressMoney);
    latch(c.InputButton.Exp, pressExp);
    latch(c.InputButton.Gems, pressGems);
    latch(c.InputButton.Shards, pressShard);
    latch(c.InputButton.ActiveCheat, pressActiveCheat);
}

void PlayerInputSystem::OnEnable() {
    // Created once and kept while disabled, so the callbacks added there are not added again on
    // the next enable.
    if (!playerControl) CreateControl();
    if (InputAction* press = playerControl->MouseAndTouch.Press) {
        // The returned ids let OnDisable remove exactly these two callbacks; without that, each
        // disable and enable would add another pair. Unlike the latches, pressInput follows the
        // press, going false when it is cancelled.
        pressPerformed = press->performed += [this](const InputActionContext& ctx) {
            if (ctx.performed()) pressInput = true;
        };
        pressCancelled = press->cancelled += [this](const InputActionContext&) { pressInput = false; };
    }
    playerControl->Enable();
}

void PlayerInputSystem::OnDisable() {
    if (!playerControl) return;
    if (InputAction* press = playerControl->MouseAndTouch.Press) {
        press->performed -= pressPerformed;
        press->cancelled -= pressCancelled;
    }
    playerControl->Disable();
    // A stick held when the set went off must not keep the hero walking once it is back.
    movementInput = Vector2::zero();
}

void PlayerInputSystem::OnDestroy() {
    // Another component may hold the slot by now, and its reference must survive this one's end.
    if (instance.get() == this) instance.Reset();
}

void PlayerInputSystem::Update() {
    // Cheats come before the hold check, so they work while the hero is held in place. Without a
    // game manager their requests stay latched.
    if (GameManager* gm = GameManager::i) {
        if (pressExp) {
            pressExp = false;
            gm->CheatExp();
        }
        if (pressMoney) {
            pressMoney = false;
            gm->CheatMoney();
        }
        if (pressActiveCheat) {
            pressActiveCheat = false;
            gm->CheckCheat();
        }
        if (pressGems) {
            pressGems = false;
            gm->CheatGemss();
        }
        if (pressShard) {
            pressShard = false;
            gm->CheatShards();
        }
    }

    // A holder (training, an attraction) keeps movement, dash and skill waiting, their requests latched.
    if (player && HeroHeld()(*player)) return;

    verticalInput = movementInput.y;
    horizontalInput = movementInput.x;
    moveAmount = QuantiseMoveAmount(horizontalInput, verticalInput);
    // Sent on each frame that gets here, zero included, so the animation also learns that the
    // stick is at rest.
    if (player && player->characterAnimatorManager)
        player->characterAnimatorManager->UpdateAnimationMovementParameters(moveAmount);

    // Several presses before this point make one dash, and a press made during a hold takes effect
    // on the first update after it. The request is spent even when there is no hero to carry it
    // out.
    if (dashInput) {
        dashInput = false;
        if (player && player->playerLocomotionManager) player->playerLocomotionManager->HandleDashing();
    }
    if (skillInput) {
        skillInput = false;
        if (player && player->playerCombatManager) player->playerCombatManager->UseSkill();
    }
}
