#pragma once
// The io arena's entry panel: a carousel of the three maps with their names ("工厂", "海船", "草原") and
// one toggle per map. Swiping the carousel turns on the map's toggle and a toggle glides the carousel to
// its map, so the two always agree; the fight button enters the map of the active toggle.
#include <string>
#include <vector>

#include "modes/common/ArenaEntryPanel.h"

class ScrollSnap;
class Text;

class UIEnterIo : public ArenaEntryPanel {
public:
    ScrollSnap* scrollSnap = nullptr;
    std::vector<std::string> nameMap;
    Text* txtNameMap = nullptr;

    UIEnterIo();
    // The name of the carousel's centred map; bound to the carousel's page change.
    void ChangeMap();
    std::string MapName(int id) const override;

    void Awake() override;
    void OnEnable() override;

private:
    bool shownOnce = false;
};
