#pragma once
// Button: a press cycle with a press point. Value: a continuous value, the most actuated binding wins.
// PassThrough: every change of any bound control is performed as it is, zero included, with no cycle.
enum class InputActionType { Button, Value, PassThrough };
