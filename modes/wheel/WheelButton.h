#pragma once
// The big button on the wheel's stand: a press on the screen that lands on its collider spins the wheel
// while the wheel view is open and no spin runs. It sinks into its housing, the wheel starts (`clicked`,
// which the station binds to TurnWheel) and it rises again.
#include "platform/input/InputActionEvent.h"
#include "platform/runtime/Component.h"
#include "platform/ui/UIEvent.h"

class FortuneWheelTrigger;
class InputActionContext;
class PlayerInputSystem;

class WheelButton : public Component {
public:
    FortuneWheelTrigger* fortuneWheelTrigger = nullptr;
    UIEvent<> clicked;
    PlayerInputSystem* inputSystem = nullptr;

    // Local depths of the button: pressed into its housing, and at rest (centimetres).
    static constexpr float kPressedDepth = -5.0f;
    static constexpr float kRestDepth = 10.0f;
    static constexpr float kTravelSeconds = 0.5f;

    // A press on the screen; the ray through it is cast in Update.
    void OnPressPerformed(const InputActionContext& context);
    void OnMouseDown();
    void Spin();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool pendingPress = false;
    void Subscribe();
    InputActionEvent::Id pressPerformed = 0;
    bool subscribed = false;
    bool started = false;
};
