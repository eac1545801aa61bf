/*
 * Schedules the object's delayed destruction once, when the component starts.
 */
#include "presentation/ui/DestroyEffTimer.h"

#include "platform/runtime/World.h"

void DestroyEffTimer::Start() {
    world()->Destroy(gameObject(), lifeTime);
}
