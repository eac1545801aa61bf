#pragma once
// The kinds of device a player can steer with; the input system remembers the one used last so that
// on-screen hints can speak of the controls the player actually holds.
#include <cstdint>
#include <string_view>

enum class InputDeviceKind : int32_t { None, Keyboard, Mouse, Touch, Pen, Gamepad };

// The device a canonical control path belongs to ("<gamepad>/leftstick" → Gamepad); None for the
// device-neutral "<pointer>" paths and anything else.
constexpr InputDeviceKind DeviceKindOfPath(std::string_view path) {
    if (path.starts_with("<keyboard>")) return InputDeviceKind::Keyboard;
    if (path.starts_with("<mouse>")) return InputDeviceKind::Mouse;
    if (path.starts_with("<touchscreen>")) return InputDeviceKind::Touch;
    if (path.starts_with("<pen>")) return InputDeviceKind::Pen;
    if (path.starts_with("<gamepad>")) return InputDeviceKind::Gamepad;
    return InputDeviceKind::None;
}
