/*
 * Enabling registers this listener, adding an audio system if the world has none; disabling only
 * looks one up.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/runtime/World.h"

void AudioListener::OnEnable() {
    AudioSystem::Of(*world()).Register(this);
}

void AudioListener::OnDisable() {
    if (auto* system = world()->GetSystem<AudioSystem>()) system->Unregister(this);
}
