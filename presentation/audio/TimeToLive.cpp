/*
 * Queues a delayed Destroy in Start, so later changes to LifeTime have no effect.
 */
#include "presentation/audio/TimeToLive.h"

#include "platform/runtime/World.h"

void TimeToLive::Start() {
    Destroy(gameObject(), LifeTime);
}
