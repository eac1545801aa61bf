#pragma once
// A set of action maps read from the text of an input-actions asset (JSON):
//
//   {"name": "PlayerControl", "controlSchemes": [], "maps": [
//     {"name": "PlayerMovement", "actions": [
//       {"name": "Movement", "type": "PassThrough", "expectedControlType": "Vector2",
//        "interactions": "", "initialStateCheck": false, "bindings": [
//          {"composite": "2DVector", "name": "Movement", "parts": [
//             {"part": "up", "path": "<Keyboard>/w"}, {"part": "down", "path": "<Keyboard>/s"},
//             {"part": "left", "path": "<Keyboard>/a"}, {"part": "right", "path": "<Keyboard>/d"}]},
//          {"path": "<Gamepad>/leftStick"}]}]}]}
//
// Action types: "Button", "Value", "PassThrough". A composite may carry "mode": "DigitalNormalized"
// (default), "Digital" or "Analog". Unknown keys are errors. Each fault names the source, the map and
// action and the field: "<source>: map "M", action "A": field "bindings[1].path": <problem>"; a faulty
// action or map is left out, a faulty binding is left out of its action, and everything else loads.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputActionMap.h"
#include "platform/json/DataError.h"
#include "platform/json/JsonFaults.h"

class InputSystem;

// Destroy an asset outside its own handlers (disable it from inside them instead).
class InputActionAsset {
public:
    explicit InputActionAsset(std::string name = {});
    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    // Never null: a text that cannot be read at all gives an empty asset. The faults go to `faults`
    // (under StopAtFirst the first is thrown); nothing is logged.
    static std::unique_ptr<InputActionAsset> Parse(std::string_view text, std::string_view source,
                                                   JsonFaults& faults);
    // Parse, keeping the faults in errors() and logging each as "[input] ...".
    static std::unique_ptr<InputActionAsset> FromJson(std::string_view text, std::string_view source);
    static std::unique_ptr<InputActionAsset> LoadFile(const std::filesystem::path& path);

    const std::string& name() const { return assetName; }
    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return maps; }
    const std::vector<DataError>& errors() const { return faults; }

    InputActionMap* AddActionMap(std::string name);
    InputActionMap* FindActionMap(std::string_view name) const;
    // "Map/Action", or a bare action name (the first map that has it). Null when there is none.
    InputAction* FindAction(std::string_view path) const;

    // The input system the actions are enabled in; by default the one of the world current at Enable.
    void SetInputSystem(InputSystem* system) { bound = system; }
    InputSystem* inputSystem() const;

    void Enable();
    void Disable();
    bool enabled() const;

private:
    std::string assetName;
    std::vector<std::unique_ptr<InputActionMap>> maps;
    std::vector<DataError> faults;
    InputSystem* bound = nullptr;
};
