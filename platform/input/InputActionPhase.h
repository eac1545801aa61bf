#pragma once
// Where an action is in its cycle. Button: Waiting → Started (actuated) → Performed (past the press point)
// → Cancelled (released) → Waiting. Value: Started and Performed when actuated, Performed again on every
// change, Cancelled back at zero. Pass-through: Performed on every change of a bound control.
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Cancelled };

inline const char* PhaseName(InputActionPhase p) {
    switch (p) {
        case InputActionPhase::Disabled:
            return "disabled";
        case InputActionPhase::Waiting:
            return "waiting";
        case InputActionPhase::Started:
            return "started";
        case InputActionPhase::Performed:
            return "performed";
        case InputActionPhase::Cancelled:
            return "cancelled";
    }
    return "?";
}
