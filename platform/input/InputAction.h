#pragma once
// A named action of an action map: its type, bindings and interaction come from the asset; its phases are
// driven by the input system of the world it is enabled in, which delivers started / performed / cancelled
// in the world's pre-update, before Update, in the order the controls changed. A press and release that
// both land between two frames deliver both cycles in that frame, so a quick tap is never lost.
#include <string>
#include <vector>

#include "platform/input/InputActionContext.h"
#include "platform/input/InputActionEvent.h"
#include "platform/input/InputActionPhase.h"
#include "platform/input/InputActionType.h"
#include "platform/input/InputBinding.h"
#include "platform/input/InputInteraction.h"

class InputActionMap;
class InputSystem;

class InputAction {
public:
    using CallbackContext = InputActionContext;

    InputAction(std::string name, InputActionType type);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& name() const { return actionName; }
    InputActionType type() const { return actionType; }
    InputActionMap* actionMap() const { return map; }
    const std::vector<InputBinding>& bindings() const { return actionBindings; }
    const InputInteraction& interaction() const { return actionInteraction; }
    bool initialStateCheck() const { return checkInitialState; }
    const std::string& expectedControlType() const { return controlType; }

    // Set-up (the asset reader, or code that builds actions by hand); not while enabled.
    void AddBinding(InputBinding binding);
    void SetInteraction(const InputInteraction& interaction) { actionInteraction = interaction; }
    void SetInitialStateCheck(bool check) { checkInitialState = check; }
    void SetExpectedControlType(std::string type) { controlType = std::move(type); }

    // Enables in the input system of the asset (or of the current world). An action that is mid-cycle when
    // disabled delivers cancelled at once.
    void Enable();
    void Disable();
    bool enabled() const { return system != nullptr; }

    InputActionPhase phase() const { return currentPhase; }
    template <class T>
    T ReadValue() const {
        InputActionContext c;
        c.value = value;
        return c.ReadValue<T>();
    }
    // The value is at or above the press point.
    bool IsPressed() const;
    // Performed during this frame's delivery.
    bool WasPerformedThisFrame() const;
    const std::string& activeControl() const { return control; }

    InputActionEvent started;
    InputActionEvent performed;
    InputActionEvent cancelled;

private:
    friend class InputActionMap;
    friend class InputSystem;

    // From the input system.
    void ControlChanged(int binding, const std::string& path);
    void CheckInitialState();
    void Detach();  // the system is going away: no callbacks

    Vector2 BindingValue(const InputBinding& binding) const;
    int MostActuated() const;
    void Drive(Vector2 next, const std::string& path);
    void DriveButton(Vector2 next, const std::string& path);
    void DrivePress(Vector2 next, const std::string& path);
    void DriveValue(Vector2 next, const std::string& path);
    void Fire(InputActionPhase phase, Vector2 v, const std::string& path);

    std::string actionName;
    InputActionType actionType;
    std::string controlType;
    InputInteraction actionInteraction;
    bool checkInitialState = false;
    std::vector<InputBinding> actionBindings;
    InputActionMap* map = nullptr;

    InputSystem* system = nullptr;
    InputActionPhase currentPhase = InputActionPhase::Disabled;
    Vector2 value;
    std::string control;
    int performedFrame = -1;
};
