#pragma once
// The "PlayerControl" action set: owns the loaded asset and names each of its maps and actions. An action
// missing from the asset (a damaged file) reads null and is logged once when the set loads.
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/input/InputActionAsset.h"

class PlayerControl {
public:
    // The asset checked with the tables at start-up (PlayerControl.inputactions of the tables folder).
    PlayerControl();
    explicit PlayerControl(std::unique_ptr<InputActionAsset> loaded);
    static std::filesystem::path AssetPath();

    std::unique_ptr<InputActionAsset> asset;

    struct PlayerMovementActions {
        InputActionMap* map = nullptr;
        InputAction* Movement = nullptr;
    } PlayerMovement;
    struct PlayerActionActions {
        InputActionMap* map = nullptr;
        InputAction* Dash = nullptr;
        InputAction* UseSkill = nullptr;
    } PlayerAction;
    struct MouseAndTouchActions {
        InputActionMap* map = nullptr;
        InputAction* Press = nullptr;
        InputAction* OnDrag = nullptr;
    } MouseAndTouch;
    struct InputButtonActions {
        InputActionMap* map = nullptr;
        InputAction* Money = nullptr;
        InputAction* Exp = nullptr;
        InputAction* Shards = nullptr;
        InputAction* Gems = nullptr;
        InputAction* ActiveCheat = nullptr;
    } InputButton;

    // "Map/Action" or a bare action name.
    InputAction* FindAction(std::string_view path) const { return asset->FindAction(path); }
    void Enable() { asset->Enable(); }
    void Disable() { asset->Disable(); }
    bool enabled() const { return asset->enabled(); }

private:
    void Bind();
    InputActionMap* Map(std::string_view name) const;
    InputAction* Action(InputActionMap* map, std::string_view name) const;
};
