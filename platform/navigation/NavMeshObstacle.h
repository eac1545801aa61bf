#pragma once
// Something the crowd steers around without moving it: a character that walks by other means (the hero's
// capsule) or a standing thing. Each frame it takes the walkable point under its object; crowd agents keep
// clear of its radius and can never push it.
#include <cstdint>

#include "platform/runtime/Component.h"
#include "platform/runtime/Vector3.h"

class NavigationSystem;

class NavMeshObstacle : public Component {
public:
    float radius = 0.5f;
    float height = 2.0f;

    bool inCrowd() const { return crowdIndex >= 0; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavigationSystem;
    NavigationSystem* system = nullptr;
    uint64_t meshId = 0;
    int crowdIndex = -1;
    Vector3 lastPosition;
    bool hasLast = false;
};
