/*
 * Obtains the action asset, then looks up its maps and actions by name and keeps plain pointers
 * into it. The order matters: the asset must be in place before Bind runs. Afterwards the asset is
 * non-null, but each map and action may still be null and needs a check before use.
 */
#include "combat/input/PlayerControl.h"

#include <string>

#include "core/data/DataController.h"
#include "platform/runtime/Log.h"

std::filesystem::path PlayerControl::AssetPath() {
    return DataController::Folder() / "PlayerControl.inputactions";
}

namespace {

// The text start-up checked with the tables; the file itself when no tables are loaded.
std::unique_ptr<InputActionAsset> LoadAsset() {
    if (DataController::TablesLoaded())
        return InputActionAsset::FromJson(DataController::Tables().playerControl,
                                          "PlayerControl.inputactions");
    return InputActionAsset::LoadFile(PlayerControl::AssetPath());
}

}  // namespace

PlayerControl::PlayerControl() : PlayerControl(LoadAsset()) {}

PlayerControl::PlayerControl(std::unique_ptr<InputActionAsset> loaded) : asset(std::move(loaded)) {
    // Enable, Disable and FindAction use the asset without a check, so a failed load is replaced
    // by an empty set, in which the lookups below find nothing.
    if (!asset) asset = std::make_unique<InputActionAsset>("PlayerControl");
    Bind();
}

InputActionMap* PlayerControl::Map(std::string_view name) const {
    InputActionMap* map = asset->FindActionMap(name);
    if (!map) Log::Error("[input] PlayerControl: no action map \"{}\"", name);
    return map;
}

InputAction* PlayerControl::Action(InputActionMap* map, std::string_view name) const {
    // Map has already logged the missing map, so its actions add no errors of their own: losing
    // InputButton gives one line, not six.
    if (!map) return nullptr;
    InputAction* action = map->FindAction(name);
    if (!action) Log::Error("[input] PlayerControl: map \"{}\" has no action \"{}\"", map->name(), name);
    return action;
}

void PlayerControl::Bind() {
    // The pointers belong to the asset and hold only while it lives; putting another asset in its
    // place would need a new Bind.
    PlayerMovement.map = Map("PlayerMovement");
    PlayerMovement.Movement = Action(PlayerMovement.map, "Movement");
    PlayerAction.map = Map("PlayerAction");
    PlayerAction.Dash = Action(PlayerAction.map, "Dash");
    PlayerAction.UseSkill = Action(PlayerAction.map, "UseSkill");
    MouseAndTouch.map = Map("MouseAndTouch");
    MouseAndTouch.Press = Action(MouseAndTouch.map, "Press");
    MouseAndTouch.OnDrag = Action(MouseAndTouch.map, "OnDrag");
    InputButton.map = Map("InputButton");
    InputButton.Money = Action(InputButton.map, "Money");
    InputButton.Exp = Action(InputButton.map, "Exp");
    InputButton.Shards = Action(InputButton.map, "Shards");
    InputButton.Gems = Action(InputButton.map, "Gems");
    InputButton.ActiveCheat = Action(InputButton.map, "ActiveCheat");
}
