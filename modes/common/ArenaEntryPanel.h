#pragma once
// The entry panel an arena's hub marker opens: the fight button enters the arena on the chosen map, the
// close button hides the panel. The map is the position of the first active toggle of toggleGroup among
// its siblings (map 0 without a group). A mode's own panel derives for what it adds (names, level text).
#include <string>

#include "core/CurrentMiniGame.h"
#include "platform/runtime/Component.h"

class Button;
class ToggleGroup;

class ArenaEntryPanel : public Component {
public:
    CurrentMiniGame mode = CurrentMiniGame::None;  // whose controller the fight button calls
    ToggleGroup* toggleGroup = nullptr;
    Button* closeBtn = nullptr;
    Button* fightBtn = nullptr;

    // The map the player chose.
    int MapId() const;
    // The name the map's toggle shows; none by default.
    virtual std::string MapName(int /*id*/) const { return {}; }

    void Awake() override;

protected:
    // After "Button": the mode's controller enters the chosen map with the hero; then the panel hides.
    virtual void OnFight();
};
