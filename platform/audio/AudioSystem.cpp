/*
 * Connects sources and listeners to the mixer. Components register raw pointers to themselves and
 * take them back when disabled or destroyed. Once a frame LateStep turns each source's settings
 * into gains, updates or starts its voices, advances the backend, and then erases the entries of
 * voices that ended. Volume, group and pause setters only store values, which reach the mixer at
 * the next LateStep.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : out(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()),
      mix(std::make_shared<AudioMixer>(out->sampleRate())) {
    out->Attach(mix);
}

AudioSystem::~AudioSystem() {
    // The backend stops pulling first; then nothing reads the mixer.
    out->Attach(nullptr);
    // Sources hold a raw pointer back to this system. Clearing it turns their later stop and
    // unregister steps into no-ops.
    for (AudioSource* s : sources) {
        s->system = nullptr;
        s->voices.clear();
    }
}

AudioSystem& AudioSystem::Of(World& world) {
    if (auto* s = world.GetSystem<AudioSystem>()) return *s;
    return world.AddSystem<AudioSystem>();
}

NullAudioBackend* AudioSystem::nullBackend() const {
    return dynamic_cast<NullAudioBackend*>(out.get());
}

void AudioSystem::SetMasterVolume(float volume) {
    // The finite check comes first because clamp would let NaN through; NaN and both infinities
    // give silence.
    master = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

float AudioSystem::groupVolume(std::string_view group) const {
    auto it = groups.find(group);
    return it == groups.end() ? 1.0f : it->second;
}

void AudioSystem::SetGroupVolume(std::string_view group, float volume) {
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    auto it = groups.find(group);
    if (it == groups.end()) {
        groups.emplace(std::string(group), v);
    } else {
        it->second = v;
    }
}

void AudioSystem::SetPaused(bool pause) {
    isPaused = pause;
}

float AudioSystem::DistanceGain(float distance, float minDistance, float maxDistance) {
    const float near = std::max(minDistance, 1e-4f);
    // Written as a negation so that a NaN distance also gives 1. With minDistance 2 and
    // maxDistance 10, distance 4 gives 2 / 4 = 0.5, and distance 50 is held at 10, giving 0.2.
    if (!(distance > near)) return 1.0f;
    const float far = std::max(maxDistance, near);
    return near / std::min(distance, far);
}

void AudioSystem::Register(AudioSource* source) {
    source->system = this;
    // A source that registers again is not listed twice, which would make LateStep process its
    // voices twice a frame.
    if (std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    std::erase(sources, source);
    source->system = nullptr;
}

void AudioSystem::Register(AudioListener* listener) {
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void AudioSystem::Unregister(AudioListener* listener) {
    std::erase(listeners, listener);
}

void AudioSystem::StopVoice(uint64_t id) {
    mix->Stop(id);
}

AudioSystem::Gains AudioSystem::GainsOf(const AudioSource& source) const {
    const float volume =
        source.mute ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f) * master * groupVolume(source.outputGroup);
    const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    // Without positioning or a listener, both channels get the plain volume.
    if (blend <= 0.0f || listeners.empty()) return {volume, volume, volume};
    const Transform* ear = listeners.front()->transform();
    const Vector3 offset = source.transform()->position() - ear->position();
    const float distance = offset.magnitude();
    const float attenuation = DistanceGain(distance, source.minDistance, source.maxDistance);
    // Blends between no attenuation and full attenuation: at volume 1, attenuation 0.25 and blend
    // 0.5 give 1 - 0.75 * 0.5 = 0.625.
    const float scalar = volume * (1.0f + (attenuation - 1.0f) * blend);
    float pan = 0.0f;
    // Sideways offset as a share of the distance, weakened by the blend. A source almost on top of
    // the listener stays centred, which avoids dividing by nearly zero.
    if (distance > 1e-4f) pan = ear->InverseTransformDirection(offset).x / distance * blend;
    // Panning only lowers the far side: pan 0.5 leaves the right at full scalar and halves the
    // left.
    return {scalar, scalar * std::min(1.0f, 1.0f - pan), scalar * std::min(1.0f, 1.0f + pan)};
}

void AudioSystem::LateStep(World& world) {
    for (AudioSource* source : sources) {
        if (source->spatialBlend > 0.0f && listeners.empty() && !warnedNoListener &&
            !source->voices.empty()) {
            warnedNoListener = true;
            Log::Warning("[audio] no audio listener in the world; positioned sounds play at full volume");
        }
        const Gains g = GainsOf(*source);
        const bool held = source->paused || (isPaused && !source->ignoreListenerPause);
        for (AudioSource::Voice& v : source->voices) {
            VoiceParams p;
            p.left = g.left * v.scale;
            p.right = g.right * v.scale;
            p.pitch = std::max(0.0f, source->pitch);
            // One-shots never loop, even on a looping source, so they can end and be collected.
            p.loop = !v.oneShot && source->loop;
            p.paused = held;
            if (v.id != 0) {
                mix->Update(v.id, p);
                continue;
            }
            if (held) continue;  // starts when the pause ends
            v.id = mix->Start(v.clip, p);
            PlayedSound record;
            record.clip = v.clip->name();
            record.source = source->name();
            // Time and frame come from the original request, while the volumes, pitch and position
            // below are those at the actual start.
            record.time = v.requestedTime;
            record.frame = v.requestedFrame;
            record.volume = g.scalar * v.scale;
            record.sourceVolume = source->volume;
            record.pitch = p.pitch;
            record.loop = p.loop;
            record.oneShot = v.oneShot;
            record.positioned = source->spatialBlend > 0.0f;
            record.position = source->transform()->position();
            record.minDistance = source->minDistance;
            record.ignoreListenerPause = source->ignoreListenerPause;
            record.outputGroup = source->outputGroup;
            out->OnStarted(record);
        }
    }

    // Runs after the updates, so a backend that mixes here uses this frame's settings, and before
    // collection, so voices it finishes are removed in the same frame.
    out->Advance(world.time.unscaledDeltaTime);

    const std::vector<uint64_t> finished = mix->CollectFinished();
    if (finished.empty()) return;
    for (AudioSource* source : sources) {
        std::erase_if(source->voices, [&](const AudioSource::Voice& v) {
            // Pending entries still have id 0 and must stay until they are started.
            return v.id != 0 && std::find(finished.begin(), finished.end(), v.id) != finished.end();
        });
    }
}
