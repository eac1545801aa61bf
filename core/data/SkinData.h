#pragma once
// The body sets of every kind of character.
#include <vector>

#include "core/data/BodyData.h"

struct SkinData {
    std::vector<BodyData> brawnixBody;       // the hero (set 0), the shop preview and the gym crowd
    std::vector<BodyData> brawnixEnemyBody;  // bots
    BodyData invicibleBody;
};
