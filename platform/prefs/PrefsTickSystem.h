#pragma once
// Drives a preference store's batching clock from a world's frames (unscaled time, so a paused game still
// saves). Added by whoever boots the world: world.AddSystem<PrefsTickSystem>(store).
#include "platform/runtime/WorldSystem.h"

class PreferenceStore;

class PrefsTickSystem : public WorldSystem {
public:
    explicit PrefsTickSystem(PreferenceStore& store) : store(store) {}
    void LateStep(World& world) override;

private:
    PreferenceStore& store;
};
