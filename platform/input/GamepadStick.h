/*
 * Names one of a gamepad's two sticks, left or right.
 */
#pragma once
enum class GamepadStick { Left, Right };
