/*
 * Keeps the list of requested and playing voices of one object. Play and PlayOneShot only append
 * an entry with id 0; the audio system's LateStep starts it in the mixer, fills in the id and
 * erases the entry once the voice has ended. OnEnable registers before it plays, because Usable
 * refuses requests while system is null.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

bool AudioSource::Usable(const char* what) {
    if (system && isActiveAndEnabled()) return true;
    Log::Warning("[audio] {} on the disabled audio source of \"{}\" is ignored", what, name());
    return false;
}

void AudioSource::QueueVoice(ClipRef c, float scale, bool oneShot) {
    World* w = world();
    voices.push_back({0, std::move(c), scale, oneShot, w->time.time, w->time.frameCount});
}

void AudioSource::Play() {
    if (!Usable("Play")) return;
    if (!clip) {
        Log::Warning("[audio] \"{}\": Play with no clip", name());
        return;
    }
    // Restarts: the clip's previous voice goes, one-shots keep ringing.
    for (auto it = voices.begin(); it != voices.end();) {
        if (!it->oneShot) {
            // Id 0 means the mixer never got this voice, so erasing the entry is enough to cancel
            // it.
            if (it->id) system->StopVoice(it->id);
            it = voices.erase(it);
        } else {
            ++it;
        }
    }
    // The pause holds the whole source, so clearing it also resumes held one-shots.
    paused = false;
    QueueVoice(clip, 1.0f, false);
}

void AudioSource::PlayOneShot(ClipRef oneShot, float volumeScale) {
    if (!Usable("PlayOneShot")) return;
    if (!oneShot) {
        Log::Warning("[audio] \"{}\": PlayOneShot with no clip", name());
        return;
    }
    QueueVoice(std::move(oneShot), std::max(0.0f, volumeScale), true);
}

void AudioSource::StopVoices() {
    if (system) {
        for (const Voice& v : voices)
            if (v.id) system->StopVoice(v.id);
    }
    voices.clear();
}

void AudioSource::Stop() {
    StopVoices();
    paused = false;
}

void AudioSource::Pause() {
    paused = true;
}
void AudioSource::UnPause() {
    paused = false;
}

bool AudioSource::isPlaying() const {
    if (paused) return false;
    // Entries stay listed from the request until the voice is collected, so a pending clip counts
    // too.
    return std::any_of(voices.begin(), voices.end(), [](const Voice& v) { return !v.oneShot; });
}

float AudioSource::time() const {
    for (const Voice& v : voices) {
        if (!v.oneShot) return v.id && system ? static_cast<float>(system->VoiceSeconds(v.id)) : 0.0f;
    }
    return 0.0f;
}

void AudioSource::OnEnable() {
    AudioSystem::Of(*world()).Register(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Voices must stop before Unregister, which clears the system pointer needed to reach the
    // mixer.
    StopVoices();
    paused = false;
    if (system) system->Unregister(this);
}

void AudioSource::OnDestroy() {
    StopVoices();
    if (system) system->Unregister(this);
}
