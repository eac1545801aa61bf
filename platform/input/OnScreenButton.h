#pragma once
// A button drawn on the screen that stands for a device button: pressed while the interface reports a
// pointer down on it, released on pointer up. A press and release in one frame still counts as a press.
#include <string>

#include "platform/runtime/Component.h"

class OnScreenButton : public Component {
public:
    std::string controlPath = "<Gamepad>/buttonSouth";

    void OnPointerDown();
    void OnPointerUp();
    bool held() const { return pressed; }

    void OnDisable() override;

private:
    bool pressed = false;
};
