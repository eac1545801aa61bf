#pragma once
// Turns the "PlayerControl" actions into the values and latched requests the hero reads each frame, and
// passes the cheat keys to the game manager. Requests are set by the action callbacks (delivered before
// Update) and consumed by the next Update that processes them.
#include <memory>
#include <mutex>

#include "combat/input/PlayerControl.h"
#include "core/Hook.h"
#include "platform/input/InputActionEvent.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Vector2.h"

class PlayerManager;

class PlayerInputSystem : public Component {
public:
    // The game's instance: an existing one in the current world, else a new object "PlayerInputSystem".
    static PlayerInputSystem* i();

    PlayerManager* player = nullptr;
    std::unique_ptr<PlayerControl> playerControl;
    Vector2 movementInput;
    float verticalInput = 0.0f;
    float horizontalInput = 0.0f;
    // 0 idle, 0.5 walking, 1 running.
    float moveAmount = 0.0f;
    bool dashInput = false;
    bool skillInput = false;
    bool pressInput = false;
    // Screen pixels from the bottom-left corner.
    Vector2 pointerInput;
    bool pressMoney = false;
    bool pressExp = false;
    bool pressShard = false;
    bool pressGems = false;
    bool pressActiveCheat = false;

    // Whether something holds the hero in place (training at a station, an attraction in use): movement,
    // dash and skill then wait, their requests latched. Each holder registers its answer (see Hook.h); held
    // while any says so.
    static AnyOf<bool(const PlayerManager& hero)>& HeroHeld();

    // Stick deflection to 0, 0.5 or 1 from |x| + |y|.
    static float QuantiseMoveAmount(float horizontal, float vertical);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static Ref<PlayerInputSystem> instance;
    static std::mutex lock;
    void CreateControl();
    InputActionEvent::Id pressPerformed = 0;
    InputActionEvent::Id pressCancelled = 0;
};
