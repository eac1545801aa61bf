#pragma once
// A boss's body model. Bosses have no body set of the shared tables: each boss template authors its own
// look (one model per part, from the body sets scaled up and recoloured) and the boss puts on look 0 of
// every part at set-up.
#include "combat/skins/CharacterSkinManager.h"
#include "core/data/BodyData.h"

class BossSkinManager : public CharacterSkinManager {
public:
    // The authored look: one entry per list.
    BodyData look;

    void Awake() override;
};
