#pragma once
// On each arena map template: where the hero starts and where bots are spawned.
#include "platform/runtime/Component.h"

class MapInfo : public Component {
public:
    // Bots spawn at random points within this radius of center.
    float spawnRadius = 100.0f;
    // The hero's start point and the centre of all spawn sampling.
    Transform* center = nullptr;
    Transform* spawnPos = nullptr;  // authored, not read by the arenas
    // Parent of every spawned bot, so that bots vanish with the map.
    Transform* botHolder = nullptr;
};
