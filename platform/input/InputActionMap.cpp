/*
 * Owns a group of uniquely named actions and passes enabling and disabling on to each in the order
 * they were added.
 */
#include "platform/input/InputActionMap.h"

#include <algorithm>

#include "platform/runtime/Log.h"

InputActionMap::InputActionMap(std::string name) : mapName(std::move(name)) {}

InputAction* InputActionMap::AddAction(std::string name, InputActionType type) {
    if (FindAction(name)) {
        Log::Error("[input] map \"{}\": action \"{}\" is defined twice; the first is kept", mapName, name);
        return nullptr;
    }
    list.push_back(std::make_unique<InputAction>(std::move(name), type));
    // This link lets the action's Enable reach the asset, and through it the input system.
    list.back()->map = this;
    return list.back().get();
}

InputAction* InputActionMap::FindAction(std::string_view name) const {
    for (const auto& a : list)
        if (a->name() == name) return a.get();
    return nullptr;
}

void InputActionMap::Enable() {
    for (const auto& a : list)
        a->Enable();
}

void InputActionMap::Disable() {
    for (const auto& a : list)
        a->Disable();
}

bool InputActionMap::enabled() const {
    // all_of is true for an empty range, so an empty map is tested for first and counts as not
    // enabled.
    return !list.empty() && std::all_of(list.begin(), list.end(), [](const auto& a) { return a->enabled(); });
}
