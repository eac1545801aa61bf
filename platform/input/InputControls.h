#pragma once
// The controls every device offers, addressed by control path: the device in angle brackets, then the
// control ("<Keyboard>/w", "<Gamepad>/leftStick", "<Touchscreen>/Press"). Paths match without regard to
// case; the canonical form is lower case. Every value is held as a 2-vector: buttons and axes use x.
//
// Screen positions are pixels from the bottom-left corner of the window, y up.
#include <optional>
#include <string>
#include <string_view>

enum class InputControlKind { Button, Axis, Vector2 };

struct InputControlInfo {
    InputControlKind kind = InputControlKind::Button;
    bool resetsEachFrame = false;  // deltas and scroll: zero again on the frame after they moved
};

namespace InputControls {

// Canonical path of a known control, or nullopt with the reason in `error`.
std::optional<std::string> Canonical(std::string_view path, std::string* error = nullptr);
// Of a canonical path.
std::optional<InputControlInfo> Info(std::string_view canonicalPath);
// The keyboard control of an SDL scancode, or null when the key is not one of ours.
const char* KeyOfScancode(int scancode);

}  // namespace InputControls
