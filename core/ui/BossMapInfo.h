#pragma once
// On the boss arena template: where the boss and the hero stand.
#include "platform/runtime/Component.h"

class BossMapInfo : public Component {
public:
    Transform* bossPosition = nullptr;
    Transform* bossTutorialPos = nullptr;  // the boss's place while the tutorial runs
    Transform* playerPosition = nullptr;
};
