/*
 * Plays the named sounds of AudioList: music through one shared source, effects as one-shots on
 * this object's source or on emitters made per play. Effect starts pass through Started, which
 * counts them for the button tick and records any duck; UpdateDuck turns the ducks into the music
 * bus's level each frame. The same level hides a change of music clip: TakeReplacedClips queues a
 * silent duck, and UpdateDuck swaps the clip once the bus is at 0.
 */
#include "presentation/audio/AudioPlayer.h"

#include <algorithm>

#include <cmath>
#include <string>

#include "core/PrefFloat.h"
#include "core/SavedKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "presentation/audio/TimeToLive.h"

// Static, so a later player finds the source an earlier one made and reuses it; playMusic makes a
// new one only while this is empty.
Ref<AudioSource> AudioPlayer::MusicSource;

float AudioPlayer::musicVolume() const {
    return PrefFloat(SavedKeys::Music, settings.MusicVolume).Get();
}
void AudioPlayer::musicVolume(float value) const {
    PrefFloat(SavedKeys::Music, settings.MusicVolume).Set(value);
}
float AudioPlayer::sfxVolume() const {
    return PrefFloat(SavedKeys::Sfx, settings.SFXVolume).Get();
}
void AudioPlayer::sfxVolume(float value) const {
    PrefFloat(SavedKeys::Sfx, settings.SFXVolume).Set(value);
}

namespace {
// A saved volume outside 0..1 (a damaged store) is replaced by the settings record's default.
void CheckSaved(std::string_view key, float value, float fallback, void (AudioPlayer::*store)(float) const,
                const AudioPlayer& player) {
    // Both ends are allowed: 0 is a muted channel and must survive the check. Anything else, such
    // as 1.5 or NaN, is overwritten in the store itself, so later reads get the default.
    if (std::isfinite(value) && value >= 0.0f && value <= 1.0f) return;
    Log::Error("[audio] saved \"{}\" volume {:f} is outside 0..1; using {:f}", key, value, fallback);
    (player.*store)(fallback);
}
}  // namespace

void AudioPlayer::Awake() {
    GlobalAudioPlayer::audioPlayer = this;
    source = GetComponent<AudioSource>();
    if (!source) Log::Error("[audio] {}: the audio player has no effects source", gameObject()->name());
    // A bus already set on the source is kept, and CreateSource copies it to the emitters.
    if (source && source->outputGroup.empty()) source->outputGroup = kEffectsBus;
    UISystem* ui = UISystem::Of(*world());
    // The count is noted as the tap begins and compared as it ends: 7 and 7 means the button's
    // listeners started no effect, so the tick plays; 7 and 8 means one did. Music does not count,
    // since playMusic never calls Started.
    tapStartListener =
        ui->buttonTapStarted.AddListener([this](Button&) { effectStartsAtTap = effectStarts; });
    tapEndListener = ui->buttonTapEnded.AddListener([this](Button&) {
        if (effectStarts == effectStartsAtTap) playSFX("Tick");
    });
    CheckSaved(SavedKeys::Music, musicVolume(), settings.MusicVolume, &AudioPlayer::musicVolume, *this);
    CheckSaved(SavedKeys::Sfx, sfxVolume(), settings.SFXVolume, &AudioPlayer::sfxVolume, *this);
}

void AudioPlayer::Start() {
    // The baseline that Update compares with, so only later changes of the library send it through
    // TakeReplacedClips.
    clipRevision = AudioSystem::Of(*world()).clips().revision();
    playMusic("BGM");
    RefreshMarks();
}

void AudioPlayer::Update() {
    if (AudioSystem::Of(*world()).clips().revision() != clipRevision) TakeReplacedClips();
    UpdateDuck();
}

// Real time is used, so a duck lasts as long as the clip even when game time is slowed. An item
// with duck 0.3 and a 2 s clip started at 10 holds the music at 0.3 until 12. Without a clip there
// is no length to hold it for, so only the count goes up.
void AudioPlayer::Started(const AudioItem& item, const ClipRef& clip) {
    ++effectStarts;
    if (item.duck < 1.0f && clip)
        ducks.push_back({item.duck, world()->time.unscaledTime + static_cast<double>(clip->length())});
}

void AudioPlayer::UpdateDuck() {
    const double now = world()->time.unscaledTime;
    // Finished ducks go first, so they no longer pull the target down. The deepest of the rest
    // wins and they are not multiplied: 0.5 and 0.3 together give 0.3.
    std::erase_if(ducks, [now](const Duck& d) { return d.until <= now; });
    float target = 1.0f;
    for (const Duck& d : ducks)
        target = std::min(target, d.level);
    const float dt = world()->time.unscaledDeltaTime;
    if (duckLevel > target) {
        // The constants are the time of a full 0 to 1 sweep, so falling from 1 to 0.5 takes 0.04 s
        // and rising back 0.3 s. Clamping to the target lands on it exactly, which the test for
        // level 0 below relies on.
        duckLevel = std::max(target, duckLevel - dt / kDuckFall);
    } else if (duckLevel < target) {
        duckLevel = std::min(target, duckLevel + dt / kDuckRise);
    }
    AudioSystem::Of(*world()).SetGroupVolume(kMusicBus, duckLevel);
    AudioSource* out = MusicSource.get();
    if (pendingMusic && duckLevel == 0.0f && out) {
        // Only if the same music still plays; a change of music in the meantime has the last word.
        if (out->clip && out->clip->name() == pendingMusic->name()) {
            out->clip = std::move(pendingMusic);
            out->Play();
        }
        // Cleared even when the swap was dropped, or the old clip would wait for the next silent
        // dip.
        pendingMusic = nullptr;
    }
}

void AudioPlayer::ApplySfxVolume() {
    std::erase_if(liveEffects, [](const auto& live) { return !live.first; });
    for (auto& [emitter, itemVolume] : liveEffects)
        emitter->volume = itemVolume * sfxVolume();
}

void AudioPlayer::TakeReplacedClips() {
    const ClipLibrary& library = AudioSystem::Of(*world()).clips();
    clipRevision = library.revision();
    for (AudioItem& item : AudioList) {
        for (ClipRef& clip : item.clip) {
            if (!clip) continue;
            // Matched by name. A clip the library no longer finds is kept, so an item never loses
            // its sound here.
            if (ClipRef now = library.Find(clip->name()); now && now != clip) clip = std::move(now);
        }
    }
    // The music source holds its own reference to the clip, so updating the items does not reach
    // it.
    AudioSource* out = MusicSource.get();
    if (!out || !out->clip) return;
    ClipRef now = library.Find(out->clip->name());
    if (!now || now == out->clip) return;
    // Nothing is heard, so the clip can change at once without a dip.
    if (!out->isPlaying()) {
        out->clip = std::move(now);
        return;
    }
    // Playing: the music bus dips to silence, the new loop starts there and rises back, so the change is
    // no cut.
    pendingMusic = std::move(now);
    // The fall from full level takes 0.08 s, so at ordinary frame rates the bus is silent before
    // this duck runs out and the music rises again.
    ducks.push_back({0.0f, world()->time.unscaledTime + kMusicSwapSeconds});
}

void AudioPlayer::OnDestroy() {
    // Both listeners capture this player and must not be called once it is gone.
    if (UISystem* ui = UISystem::Of(*world())) {
        ui->buttonTapStarted.RemoveListener(tapStartListener);
        ui->buttonTapEnded.RemoveListener(tapEndListener);
    }
    // With no more updates, a duck in progress would leave the bus turned down for whatever plays
    // next.
    AudioSystem::Of(*world()).SetGroupVolume(kMusicBus, 1.0f);
    // Another player may have registered since; only this one's own entry is cleared. The music
    // source below is likewise let go only if it sits on the object this player made.
    if (GlobalAudioPlayer::audioPlayer == this) GlobalAudioPlayer::audioPlayer = nullptr;
    if (music && MusicSource && MusicSource->gameObject() == music) MusicSource = nullptr;
}

void AudioPlayer::LogMissing(std::string_view name) const {
    Log::Warning("[audio] no sfx found with name: {}", name);
}

ClipRef AudioPlayer::RandomClip(const AudioItem& item) {
    if (item.clip.empty()) return nullptr;
    const int count = static_cast<int>(item.clip.size());
    // The upper bound is excluded, so the draw is a valid index. When the draw would be a third
    // repeat, the step below is 1 to count - 1, which cannot come back to the same clip: with 3
    // clips and index 1 it gives 2 or 0. A single clip has no alternative and simply repeats.
    int index = world()->random.Range(0, count);
    // A third time running would sound stamped out: take the next one instead.
    if (count > 1 && index == item.lastClip && item.streak >= 2)
        index = (index + 1 + world()->random.Range(0, count - 1)) % count;
    // A different clip starts a new streak at 1. The initial lastClip of -1 matches no index, so
    // the first play does too.
    item.streak = index == item.lastClip ? item.streak + 1 : 1;
    item.lastClip = index;
    return item.clip[static_cast<size_t>(index)];
}

// The volume and loop flag are set after the start: they apply to the whole effects source, and the
// start takes them at the end of the frame, so a muted channel starts the one-shot at volume 0. The item's
// own volume rides on the one-shot, not on the shared source: set there, it would be taken by every sound
// still ringing on the source (the two layers of a punch, a punch's tail under the next tick).
void AudioPlayer::PlayOneShotOf(const AudioItem& item, const ClipRef& clip) {
    if (!source) return;
    if (clip) source->PlayOneShot(clip, item.volume);
    Started(item, clip);
    source->volume = sfxVolume();
    source->loop = item.loop;
}

// Prepares the emitter but does not start it: the caller calls Play, after placing it if it is
// positioned.
AudioSource* AudioPlayer::CreateSource(std::string_view name, Transform* parent, const AudioItem& item,
                                       const ClipRef& clip) {
    GameObject* object = world()->CreateGameObject(std::string(name), parent);
    auto* emitter = object->AddComponent<AudioSource>();
    emitter->clip = clip;
    emitter->volume = item.volume * sfxVolume();
    emitter->outputGroup = source ? source->outputGroup : std::string(kEffectsBus);
    emitter->loop = item.loop;
    // Destroyed emitters are dropped at each creation, so the list stays short even if the setting
    // is never toggled.
    std::erase_if(liveEffects, [](const auto& live) { return !live.first; });
    liveEffects.emplace_back(emitter, item.volume);
    Started(item, clip);
    return emitter;
}

void AudioPlayer::playMusic(std::string_view name) {
    bool found = false;
    for (const AudioItem& item : AudioList) {
        if (item.name != name) continue;
        found = true;
        if (!MusicSource) {
            music = world()->CreateGameObject("Music", transform());
            MusicSource = music->AddComponent<AudioSource>();
            MusicSource->outputGroup = kMusicBus;
        }
        AudioSource* out = MusicSource.get();
        // The items of one name share the single music source, so the last one with a clip is what
        // plays. The first clip is taken, not a random one.
        if (item.clip.empty()) {
            Log::Warning("[audio] music item {} has no clip", item.name);
            continue;
        }
        out->clip = item.clip.front();
        out->loop = true;
        out->volume = item.volume * musicVolume();
        out->ignoreListenerPause = true;
        out->Play();
    }
    if (!found) Log::Warning("[audio] no music found with name: {}", name);
}

// The loop does not stop at the first match, so all layers sharing the name start together.
void AudioPlayer::playSFX(std::string_view name) {
    bool found = false;
    for (const AudioItem& item : AudioList) {
        if (item.name != name) continue;
        found = true;
        PlayOneShotOf(item, RandomClip(item));
    }
    if (!found) LogMissing(name);
}

void AudioPlayer::playSFXLayered(std::string_view name, int layers) {
    const double now = world()->time.unscaledTime;
    auto it = ringing.find(name);
    if (it == ringing.end()) it = ringing.emplace(std::string(name), std::vector<double>{}).first;
    std::vector<double>& ends = it->second;
    // Plays that have ended free their place before the count. With layers at 3 and three ends
    // still ahead, the call leaves without a sound.
    std::erase_if(ends, [now](double end) { return end <= now; });
    if (static_cast<int>(ends.size()) >= layers) return;
    bool found = false;
    double end = now;
    for (const AudioItem& item : AudioList) {
        if (item.name != name) continue;
        found = true;
        const ClipRef clip = RandomClip(item);
        PlayOneShotOf(item, clip);
        if (clip) end = std::max(end, now + static_cast<double>(clip->length()));
    }
    if (!found) LogMissing(name);
    // One entry per call, not per item, lasting as long as its longest clip. If no clip was found,
    // end is still now and no place is taken.
    if (end > now) ends.push_back(end);
}

void AudioPlayer::playLoopSFX(std::string_view name, float time, Transform* parent) {
    bool found = false;
    for (const AudioItem& item : AudioList) {
        if (item.name != name) continue;
        found = true;
        ClipRef clip = RandomClip(item);
        AudioSource* emitter = CreateSource(name, parent, item, clip);
        emitter->Play();
        // A looping sound stops after `time`; a one-off goes when its clip ends, so no silent objects pile
        // up.
        if (!clip) continue;
        auto* life = emitter->gameObject()->AddComponent<TimeToLive>();
        life->LifeTime = item.loop ? time : clip->length();
    }
    if (!found) LogMissing(name);
}

void AudioPlayer::playSFXAtPosition(std::string_view name, Vector3 position, Transform* parent) {
    bool found = false;
    for (AudioItem& item : AudioList) {
        if (item.name != name) continue;
        found = true;
        float now = Time::time();
        // Leaves the whole call, so items of that name further down are skipped too. With a gap of
        // 0.1 and a play at 5.0, a call at 5.05 is dropped. The gap is in game time, and the
        // initial minus infinity lets the first play through.
        if (now - item.lastTimePlayed < item.MinTimeBetweenCall) return;
        item.lastTimePlayed = now;
        ClipRef clip = RandomClip(item);
        AudioSource* emitter = CreateSource(name, parent, item, clip);
        emitter->transform()->SetPosition(position);
        emitter->spatialBlend = 1.0f;
        emitter->minDistance = positionedMinDistance;
        emitter->Play();
        // A looping item gets no lifetime and rings until its object is destroyed.
        if (!item.loop && clip) emitter->gameObject()->AddComponent<TimeToLive>()->LifeTime = clip->length();
    }
    if (!found) LogMissing(name);
}

void AudioPlayer::playSFXAtPosition(std::string_view name, Vector3 position) {
    // Placed under the root of this player's hierarchy, so the emitter goes when that hierarchy
    // does.
    playSFXAtPosition(name, position, transform()->root());
}

void AudioPlayer::playMultipleSFX(std::string_view name) {
    bool found = false;
    for (const AudioItem& item : AudioList) {
        if (item.name != name) continue;
        found = true;
        // Goes past RandomClip, so the item's streak is left as it was.
        for (const ClipRef& clip : item.clip)
            PlayOneShotOf(item, clip);
    }
    if (!found) LogMissing(name);
}

void AudioPlayer::playSFXWithAudioItem(const AudioItem* item) {
    if (!item) {
        LogMissing(gameObject()->name());
        return;
    }
    PlayOneShotOf(*item, RandomClip(*item));
}

void AudioPlayer::ToggleSFX() {
    // Stored before the click plays, so switching on is heard and switching off is silent. That
    // click also carries the new volume to the shared source, one-shots still ringing included;
    // ApplySfxVolume then does the same for the emitters.
    sfxVolume(sfxVolume() == 0.0f ? settings.SFXVolume : 0.0f);
    playSFX("Button");
    ApplySfxVolume();
    RefreshMarks();
}

void AudioPlayer::ToggleMusic() {
    playSFX("Button");
    // Only the volume changes. The source is not stopped, so unmuted music comes back mid-tune.
    musicVolume(musicVolume() == 0.0f ? settings.MusicVolume : 0.0f);
    RefreshMarks();
    // The stored volume as it is: the item's own volume factor is not applied here.
    if (AudioSource* out = MusicSource.get()) out->volume = musicVolume();
}

void AudioPlayer::BindSettings(Button* sfxBtn, Button* bgmBtn, std::array<GameObject*, 2> goSfxStatus,
                               std::array<GameObject*, 2> goBGMStatus) {
    if (sfxBtn) sfxBtn->onClick.SetListener([this] { ToggleSFX(); });
    if (bgmBtn) bgmBtn->onClick.SetListener([this] { ToggleMusic(); });
    sfxMarks = goSfxStatus;
    bgmMarks = goBGMStatus;
    RefreshMarks();
}

void AudioPlayer::RefreshMarks() {
    // Above 0 shows the on mark, exactly 0 the off mark. Before BindSettings the marks are null,
    // so the call from Start changes nothing.
    auto show = [](const std::array<GameObject*, 2>& marks, float volume) {
        if (marks[0]) marks[0]->SetActive(volume > 0.0f);
        if (marks[1]) marks[1]->SetActive(volume == 0.0f);
    };
    show(sfxMarks, sfxVolume());
    show(bgmMarks, musicVolume());
}

const AudioItem* AudioPlayer::FindItem(std::string_view name) const {
    // The pointer leads into AudioList and holds only until the list is resized.
    for (const AudioItem& item : AudioList)
        if (item.name == name) return &item;
    return nullptr;
}
