/*
 * Turns the changing values of an action's bindings into started, performed and cancelled
 * callbacks. ControlChanged and CheckInitialState read the bindings through the input system, then
 * fire performed directly for a pass-through action or hand the value to Drive, which picks one of
 * three state machines by type and interaction. Those machines share currentPhase, value and
 * control, and store the new value before calling Fire, which sets the phase and runs the
 * handlers. A handler may disable the action, so system is tested again after a Fire whenever more
 * work follows.
 */
#include "platform/input/InputAction.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/input/InputActionAsset.h"
#include "platform/input/InputActionMap.h"
#include "platform/input/InputSystem.h"
#include "platform/runtime/Log.h"

InputAction::InputAction(std::string name, InputActionType type)
    : actionName(std::move(name)), actionType(type) {}

InputAction::~InputAction() {
    if (system) system->Unregister(this);
}

void InputAction::AddBinding(InputBinding binding) {
    // ControlChanged receives bindings by index, so the list must stay fixed while the action is
    // enabled. The assert is gone in builds with NDEBUG.
    assert(!enabled() && "bindings change only while the action is disabled");
    actionBindings.push_back(std::move(binding));
}

void InputAction::Enable() {
    if (system) return;
    InputSystem* target = map && map->asset() ? map->asset()->inputSystem() : InputSystem::Current();
    if (!target) {
        Log::Error("[input] action \"{}\" cannot be enabled: there is no current world", actionName);
        return;
    }
    currentPhase = InputActionPhase::Waiting;
    value = {};
    control.clear();
    target->Register(this);
}

void InputAction::Disable() {
    if (!system) return;
    // The pointer and the phase are taken before Unregister, so the cancel below still has its
    // clock and its decision whatever that call resets.
    InputSystem* s = system;
    const bool midCycle =
        currentPhase == InputActionPhase::Started || currentPhase == InputActionPhase::Performed;
    s->Unregister(this);
    // A pass-through action stays at Performed after it fires, but it has no cycle to cancel.
    if (midCycle && actionType != InputActionType::PassThrough) {
        InputActionContext c{this, InputActionPhase::Cancelled, {}, {}, s->time()};
        cancelled.Invoke(c);
    }
    currentPhase = InputActionPhase::Disabled;
    value = {};
}

void InputAction::Detach() {
    system = nullptr;
    currentPhase = InputActionPhase::Disabled;
    value = {};
}

bool InputAction::IsPressed() const {
    // Compares the value, not the phase. With press at 0.5 and release at 0.4, a button that has
    // eased to 0.45 is still Performed but no longer pressed here.
    return enabled() && value.magnitude() >= actionInteraction.pressPoint;
}

bool InputAction::WasPerformedThisFrame() const {
    return system && performedFrame == system->frame();
}

Vector2 InputAction::BindingValue(const InputBinding& b) const {
    if (!b.isComposite()) return system->ReadValue(b.path);
    float up = 0.0f, down = 0.0f, left = 0.0f, right = 0.0f;
    for (const InputBindingPart& p : b.parts) {
        float v = std::fabs(system->ReadValue(p.path).x);
        // The digital modes turn each part into 0 or 1 at half travel, so 0.49 counts as 0 and 0.5
        // as 1.
        if (b.mode != Vector2CompositeMode::Analog) v = v >= 0.5f ? 1.0f : 0.0f;
        float& slot = p.part == "up" ? up : p.part == "down" ? down : p.part == "left" ? left : right;
        slot = std::max(slot, v);
    }
    Vector2 v{right - left, up - down};
    // Up and right together give (1, 1), of length about 1.41; normalising makes it about (0.71,
    // 0.71), as long as a single direction.
    if (b.mode == Vector2CompositeMode::DigitalNormalized) v = v.normalized();
    return v;
}

int InputAction::MostActuated() const {
    int best = -1;
    // Starting below zero lets the first binding win even at rest, so -1 means there are no
    // bindings. A tie keeps the earlier binding.
    float bestMagnitude = -1.0f;
    for (size_t i = 0; i < actionBindings.size(); ++i) {
        const float m = BindingValue(actionBindings[i]).magnitude();
        if (m > bestMagnitude) {
            best = static_cast<int>(i);
            bestMagnitude = m;
        }
    }
    return best;
}

void InputAction::ControlChanged(int binding, const std::string& path) {
    // BindingValue dereferences system, so a disabled action must stop here.
    if (!system || binding < 0 || binding >= static_cast<int>(actionBindings.size())) return;
    if (actionType == InputActionType::PassThrough) {
        const Vector2 v = BindingValue(actionBindings[binding]);
        value = v;
        control = path;
        Fire(InputActionPhase::Performed, v, path);
        return;
    }
    // A value follows the control that moved (a finger after the mouse); when that one lets go, or for a
    // button, the most actuated binding holds the action, so releasing one of two held keys keeps it held.
    if (actionType == InputActionType::Value) {
        const Vector2 moved = BindingValue(actionBindings[binding]);
        if (moved.magnitude() > 0.0f) {
            Drive(moved, path);
            return;
        }
    }
    const int best = MostActuated();
    Drive(best >= 0 ? BindingValue(actionBindings[best]) : Vector2{}, path);
}

// Feeds in a control that is already actuated, without waiting for it to change. checkInitialState
// is not consulted here, so that is up to the caller.
void InputAction::CheckInitialState() {
    if (!system) return;
    const int best = MostActuated();
    if (best < 0) return;
    const InputBinding& b = actionBindings[best];
    const Vector2 v = BindingValue(b);
    if (v.magnitude() <= 0.0f) return;
    // A value above zero means a composite has at least one part, so front() is valid.
    const std::string path = b.isComposite() ? b.parts.front().path : b.path;
    if (actionType == InputActionType::PassThrough) {
        value = v;
        control = path;
        Fire(InputActionPhase::Performed, v, path);
    } else {
        Drive(v, path);
    }
}

void InputAction::Drive(Vector2 next, const std::string& path) {
    if (actionType == InputActionType::Value) {
        DriveValue(next, path);
    } else if (actionInteraction.press) {
        DrivePress(next, path);
    } else {
        DriveButton(next, path);
    }
}

void InputAction::DriveButton(Vector2 next, const std::string& path) {
    const float m = next.magnitude();
    const float press = actionInteraction.pressPoint;
    value = next;
    control = path;
    // Easing from 1.0 to 0.2, below both points, cancels and then starts again in the same call,
    // because the cancel returns the phase to Waiting and 0.2 is above zero.
    if (currentPhase == InputActionPhase::Performed && m < actionInteraction.releasePoint()) {
        Fire(InputActionPhase::Cancelled, next, path);
        if (!system) return;
    }
    if (currentPhase == InputActionPhase::Waiting && m > 0.0f) Fire(InputActionPhase::Started, next, path);
    if (!system) return;
    if (currentPhase == InputActionPhase::Started) {
        if (m >= press) {
            Fire(InputActionPhase::Performed, next, path);
        } else if (m <= 0.0f) {
            Fire(InputActionPhase::Cancelled, next, path);
        }
    }
}

void InputAction::DrivePress(Vector2 next, const std::string& path) {
    const float m = next.magnitude();
    value = next;
    control = path;
    // With press at 0.5 and release at 0.4, a value of 0.45 is neither pressed nor released, so
    // wobble between the points fires nothing.
    const bool pressed = m >= actionInteraction.pressPoint;
    const bool released = m < actionInteraction.releasePoint();
    switch (actionInteraction.behavior) {
        case PressBehavior::PressOnly:
            if (currentPhase == InputActionPhase::Waiting && pressed) {
                Fire(InputActionPhase::Started, next, path);
                if (system) Fire(InputActionPhase::Performed, next, path);
            } else if (currentPhase == InputActionPhase::Performed && released) {
                Fire(InputActionPhase::Cancelled, next, path);
            }
            break;
        case PressBehavior::ReleaseOnly:
            if (currentPhase == InputActionPhase::Waiting && pressed) {
                Fire(InputActionPhase::Started, next, path);
            } else if (currentPhase == InputActionPhase::Started && released) {
                Fire(InputActionPhase::Performed, next, path);
                // The cycle ends without a cancelled callback. The test keeps a handler's Disable
                // from being overwritten with Waiting.
                if (system) currentPhase = InputActionPhase::Waiting;
            }
            break;
        case PressBehavior::PressAndRelease:
            if (currentPhase == InputActionPhase::Waiting && pressed) {
                Fire(InputActionPhase::Started, next, path);
                if (system) Fire(InputActionPhase::Performed, next, path);
            } else if (currentPhase == InputActionPhase::Performed && released) {
                Fire(InputActionPhase::Performed, next, path);
                if (system) currentPhase = InputActionPhase::Waiting;
            }
            break;
    }
}

void InputAction::DriveValue(Vector2 next, const std::string& path) {
    const float m = next.magnitude();
    // Kept before value is overwritten, so that a repeat can be told from a change. From rest, the
    // readings 0.3, 0.3, 0.6, 0 fire started and performed, nothing, performed, then cancelled.
    const Vector2 previous = value;
    value = next;
    control = path;
    if (m > 0.0f) {
        if (currentPhase == InputActionPhase::Waiting) {
            Fire(InputActionPhase::Started, next, path);
            if (system) Fire(InputActionPhase::Performed, next, path);
        } else if (!(next == previous)) {
            Fire(InputActionPhase::Performed, next, path);
        }
    } else if (currentPhase == InputActionPhase::Started || currentPhase == InputActionPhase::Performed) {
        Fire(InputActionPhase::Cancelled, next, path);
    }
}

void InputAction::Fire(InputActionPhase phase, Vector2 v, const std::string& path) {
    // The phase is set before the handlers run, so they read it; a cancel ends the cycle.
    currentPhase = phase == InputActionPhase::Cancelled ? InputActionPhase::Waiting : phase;
    // Built before the handlers run, as one of them may clear system.
    InputActionContext c{this, phase, v, path, system->time()};
    // Stored first, so WasPerformedThisFrame is already true inside a performed handler.
    if (phase == InputActionPhase::Performed) performedFrame = system->frame();
    switch (phase) {
        case InputActionPhase::Started:
            started.Invoke(c);
            break;
        case InputActionPhase::Performed:
            performed.Invoke(c);
            break;
        case InputActionPhase::Cancelled:
            cancelled.Invoke(c);
            break;
        default:
            break;
    }
}
