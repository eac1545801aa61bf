/*
 * Forwards static sound calls to the one AudioPlayer held in audioPlayer, so callers need no
 * reference of their own. Three registrations below tie core's hooks to these calls: a mode change
 * picks the music, a zoom change plays a whoosh, and core's own effect requests go straight to
 * PlaySFX. The volume calls work on the music source directly and take the normal level from the
 * player.
 */
#include "presentation/audio/GlobalAudioPlayer.h"

#include "core/GameManager.h"
#include "core/Sfx.h"
#include "core/UIController.h"
#include "platform/audio/AudioSource.h"
#include "presentation/audio/AudioPlayer.h"

Ref<AudioPlayer> GlobalAudioPlayer::audioPlayer;

namespace {
// The hub's music in the hub, the fight music in the three arenas; the slap duel keeps what plays.
void MusicOfMode(CurrentMiniGame mode) {
    switch (mode) {
        case CurrentMiniGame::None:
            GlobalAudioPlayer::PlayMusic("BGM");
            break;
        case CurrentMiniGame::BattleRoyale:
        case CurrentMiniGame::IO:
        case CurrentMiniGame::Boss:
            GlobalAudioPlayer::PlayMusic("BGMFight");
            break;
        default:
            break;
    }
}
// Built during static initialisation, so the handler is hooked up without any scene object asking
// for it.
const Hook<void(CurrentMiniGame)>::Registration musicOfMode(GameManager::OnChangeMiniGame(), &MusicOfMode);
// The overview pulls the camera out with a rising whoosh and lets it back in with a falling one.
void WhooshOfZoom(UIController& ui) {
    // isZoom must already hold the new state when the hook fires: true is the camera going out.
    GlobalAudioPlayer::PlaySFX(ui.isZoom ? "WhooshOut" : "WhooshIn");
}
const Hook<void(UIController&)>::Registration whoosh(UIController::OnZoom(), &WhooshOfZoom);
// Core's panels and markers play their effects here.
const Hook<void(std::string_view)>::Registration coreSounds(Sfx::Player(), &GlobalAudioPlayer::PlaySFX);
}  // namespace

void GlobalAudioPlayer::PlaySFX(std::string_view name) {
    if (AudioPlayer* p = audioPlayer.get(); p && !name.empty()) p->playSFX(name);
}

void GlobalAudioPlayer::PlayLoopSFX(std::string_view name, float time, Transform* parent) {
    if (AudioPlayer* p = audioPlayer.get(); p && !name.empty()) p->playLoopSFX(name, time, parent);
}

void GlobalAudioPlayer::PlayMultipleSFX(std::string_view name) {
    if (AudioPlayer* p = audioPlayer.get(); p && !name.empty()) p->playMultipleSFX(name);
}

void GlobalAudioPlayer::PlaySFXAtPosition(std::string_view name, Vector3 position) {
    if (AudioPlayer* p = audioPlayer.get(); p && !name.empty()) p->playSFXAtPosition(name, position);
}

void GlobalAudioPlayer::PlaySFXAtPosition(std::string_view name, Vector3 position, Transform* parent) {
    if (AudioPlayer* p = audioPlayer.get(); p && !name.empty()) p->playSFXAtPosition(name, position, parent);
}

void GlobalAudioPlayer::PlaySFXWithAudioItem(const AudioItem* item) {
    if (AudioPlayer* p = audioPlayer.get()) p->playSFXWithAudioItem(item);
}

// An empty name is passed on here, unlike in the effect calls, so its meaning is left to the
// player.
void GlobalAudioPlayer::PlayMusic(std::string_view name) {
    if (AudioPlayer* p = audioPlayer.get()) p->playMusic(name);
}

const char* GlobalAudioPlayer::HitSoundName(HitWeight weight) {
    switch (weight) {
        case HitWeight::Power:
            return "PunchPower";
        case HitWeight::KnockDown:
            return "KnockDown";
        case HitWeight::Light:
            break;
    }
    // Light shares this return with a value outside the enum, so the function cannot run off its
    // end.
    return "Punch";
}

void GlobalAudioPlayer::PlayHit(HitWeight weight) {
    if (AudioPlayer* p = audioPlayer.get()) p->playSFXLayered(HitSoundName(weight), kHitLayers);
}

void GlobalAudioPlayer::ChangeVolumeMusic(float value) {
    if (!audioPlayer) return;
    AudioSource* music = AudioPlayer::MusicSource.get();
    // Zero is read as muted, so a call here cannot bring silent music back: 0.5 can become 0, but
    // 0 does not become 0.5.
    if (music && music->volume != 0.0f) music->volume = value;
}

void GlobalAudioPlayer::RestoreVolumeMusic() {
    AudioPlayer* p = audioPlayer.get();
    AudioSource* music = AudioPlayer::MusicSource.get();
    // There is no test for zero here, so this also lifts a 0 that ChangeVolumeMusic wrote.
    if (p && music) music->volume = p->musicVolume();
}
