/*
 * Registers the obstacle with its world's navigation system on enable and removes it once, whether
 * disable or destroy comes first.
 */
#include "platform/navigation/NavMeshObstacle.h"

#include "platform/navigation/NavigationSystem.h"
#include "platform/runtime/World.h"

void NavMeshObstacle::OnEnable() {
    system = &NavigationSystem::Of(*world());
    system->AddObstacle(this);
}

void NavMeshObstacle::OnDisable() {
    if (system) system->RemoveObstacle(this);
    system = nullptr;
}

void NavMeshObstacle::OnDestroy() {
    if (system) system->RemoveObstacle(this);
    system = nullptr;
}
