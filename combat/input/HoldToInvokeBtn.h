#pragma once
// Makes the button on the same object click again and again while it is held, faster the longer the hold:
// the interval starts at timeDelayHold and shrinks by 0.05 s per repeat down to 0.1 s.
#include "platform/runtime/Component.h"

class Button;

class HoldToInvokeBtn : public Component {
public:
    bool isPressed = false;
    Button* btn = nullptr;
    float timeDelayHold = 0.5f;
    float timeDelayed = 0.5f;
    float timeInoke = 0.0f;

    static constexpr float kStep = 0.05f;
    static constexpr float kShortest = 0.1f;

    void OnPointerDown();
    void OnPointerUp();

    void Start() override;
    void Update() override;
    void OnDisable() override;
};
