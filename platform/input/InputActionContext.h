#pragma once
// What a phase callback receives: the action, the phase, the value that caused it and the control it came
// from. Values are 2-vectors; a button or axis reads as x.
#include <string>
#include <type_traits>

#include "platform/input/InputActionPhase.h"
#include "platform/runtime/Vector2.h"

class InputAction;

struct InputActionContext {
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    Vector2 value;
    std::string control;  // canonical path of the control that changed; empty for a cancel on disable
    double time = 0.0;    // unscaled seconds of the frame it was delivered in

    bool started() const { return phase == InputActionPhase::Started; }
    bool performed() const { return phase == InputActionPhase::Performed; }
    bool cancelled() const { return phase == InputActionPhase::Cancelled; }

    // float: x; bool: actuated at or above the default press point; Vector2: the value.
    template <class T>
    T ReadValue() const {
        if constexpr (std::is_same_v<T, Vector2>) {
            return value;
        } else if constexpr (std::is_same_v<T, bool>) {
            return ReadValueAsButton();
        } else {
            static_assert(std::is_same_v<T, float>, "actions carry float, bool or Vector2 values");
            return value.x;
        }
    }
    bool ReadValueAsButton() const { return value.magnitude() >= 0.5f; }
};
