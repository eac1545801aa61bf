#pragma once
// A named group of actions, enabled and disabled together.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputAction.h"

class InputActionAsset;

class InputActionMap {
public:
    explicit InputActionMap(std::string name);

    const std::string& name() const { return mapName; }
    InputActionAsset* asset() const { return owner; }
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return list; }

    // Null (with a log line) when the name is taken.
    InputAction* AddAction(std::string name, InputActionType type);
    // Null when there is no such action.
    InputAction* FindAction(std::string_view name) const;

    void Enable();
    void Disable();
    // Every action is enabled.
    bool enabled() const;

private:
    friend class InputActionAsset;
    std::string mapName;
    InputActionAsset* owner = nullptr;
    std::vector<std::unique_ptr<InputAction>> list;
};
