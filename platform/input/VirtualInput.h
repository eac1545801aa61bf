#pragma once
// A stand-in for the player's hands: tests and scripted runs press keys, move sticks and touch the screen
// through it. It feeds the same device entry points SDL events do, so everything downstream (actions,
// phases, pointer events) behaves as in play. Changes take effect at the world's next pre-update.
#include <cstdint>
#include <string_view>

#include "platform/input/InputSystem.h"

class VirtualInput {
public:
    explicit VirtualInput(InputSystem& system) : input(system) {}

    void PressKey(std::string_view key) { input.FeedKey(key, true); }
    void ReleaseKey(std::string_view key) { input.FeedKey(key, false); }
    // Down and up before the next frame.
    void TapKey(std::string_view key) {
        PressKey(key);
        ReleaseKey(key);
    }

    void MoveStick(Vector2 value, GamepadStick stick = GamepadStick::Left) {
        input.FeedGamepadStick(stick, value);
    }
    void ReleaseStick(GamepadStick stick = GamepadStick::Left) { input.FeedGamepadStick(stick, {}); }
    void PressGamepadButton(std::string_view control) { input.FeedGamepadButton(control, true); }
    void ReleaseGamepadButton(std::string_view control) { input.FeedGamepadButton(control, false); }

    void MoveMouse(Vector2 position) { input.FeedMouseMove(position); }
    void PressMouse(Vector2 position, MouseButton button = MouseButton::Left) {
        input.FeedMouseMove(position);
        input.FeedMouseButton(button, true);
    }
    void ReleaseMouse(MouseButton button = MouseButton::Left) { input.FeedMouseButton(button, false); }

    // One finger; further fingers take their own ids.
    void Touch(Vector2 position, int64_t finger = 0) { input.FeedTouch(finger, TouchPhase::Began, position); }
    void MoveTouch(Vector2 position, int64_t finger = 0) {
        input.FeedTouch(finger, TouchPhase::Moved, position);
    }
    void EndTouch(Vector2 position, int64_t finger = 0) {
        input.FeedTouch(finger, TouchPhase::Ended, position);
    }
    void Tap(Vector2 position, int64_t finger = 0) {
        Touch(position, finger);
        EndTouch(position, finger);
    }

    void PenDown(Vector2 position) { input.FeedPen(true, position); }
    void PenUp(Vector2 position) { input.FeedPen(false, position); }

    // Any control by path, for what has no device helper.
    void Set(std::string_view path, Vector2 value) { input.QueueValue(path, value); }
    void Set(std::string_view path, float value) { input.QueueValue(path, value); }

    InputSystem& system() const { return input; }

private:
    InputSystem& input;
};
