#pragma once
// The touch controls of the hero on an interface: the floating stick over the lower part of the screen,
// with its flick-to-dash button and the idle hint.
class JoystickHandle;
class RectTransform;

namespace HeroControls {

// The on-screen stick writes the gamepad's left stick and the dash button the dash key, the controls the
// "Movement" and "Dash" actions are bound to.
inline constexpr const char* kStickPath = "<Gamepad>/leftStick";
inline constexpr const char* kDashPath = "<Keyboard>/leftShift";

// Built under `parent` (stretched over it), behind the parent's later children so buttons stay on top.
JoystickHandle* BuildFloatingStick(RectTransform* parent);

}  // namespace HeroControls
