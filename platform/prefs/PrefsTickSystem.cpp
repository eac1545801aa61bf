/*
 * Passes each late step's unscaled frame time to the store.
 */
#include "platform/prefs/PrefsTickSystem.h"

#include "platform/prefs/PreferenceStore.h"
#include "platform/runtime/World.h"

void PrefsTickSystem::LateStep(World& world) {
    store.Tick(world.time.unscaledDeltaTime);
}
