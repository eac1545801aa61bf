#pragma once
// A stick drawn on the screen that stands for a device control: the interface hands it its pointer press,
// drags and release, and it writes the deflection to `controlPath` as if the device had moved. The press
// point is the stick's centre; a drag of `movementRange` pixels or more is full deflection.
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Vector2.h"

class OnScreenStick : public Component {
public:
    std::string controlPath = "<Gamepad>/leftStick";
    float movementRange = 50.0f;  // pixels

    // Screen positions, pixels from the bottom-left corner.
    void OnPointerDown(Vector2 position);
    void OnDrag(Vector2 position);
    void OnPointerUp();

    bool held() const { return pressed; }
    // The deflection last written, length 0..1.
    Vector2 value() const { return written; }
    // The offset of the knob from the centre, in pixels (for drawing).
    Vector2 knobOffset() const { return written * movementRange; }

    // A stick disabled while held lets go.
    void OnDisable() override;

private:
    void Write(Vector2 v);
    bool pressed = false;
    Vector2 centre;
    Vector2 written;
};
