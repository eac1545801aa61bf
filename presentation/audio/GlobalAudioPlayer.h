#pragma once
// Where game code plays sound from. Every call does nothing while no audio player exists; the effect calls
// also do nothing for an empty name.
#include <string_view>

#include "platform/runtime/Ref.h"
#include "platform/runtime/Vector3.h"

class AudioPlayer;

// How hard a blow lands, for its sound: each weight is a layered impact of its own (a low thump under a
// crack), heavier and longer as it goes.
enum class HitWeight { Light, Power, KnockDown };
class Transform;
struct AudioItem;

class GlobalAudioPlayer {
public:
    // Set by the audio player when it is created.
    static Ref<AudioPlayer> audioPlayer;

    static void PlaySFX(std::string_view name);
    static void PlayLoopSFX(std::string_view name, float time, Transform* parent);
    static void PlayMultipleSFX(std::string_view name);
    static void PlaySFXAtPosition(std::string_view name, Vector3 position);
    static void PlaySFXAtPosition(std::string_view name, Vector3 position, Transform* parent);
    static void PlaySFXWithAudioItem(const AudioItem* item);
    static void PlayMusic(std::string_view name);
    // The impact of a blow: "Punch", "PunchPower" or "KnockDown".
    static const char* HitSoundName(HitWeight weight);
    // At most kHitLayers blows of one weight ring at once; a further one is left out.
    static void PlayHit(HitWeight weight);
    static constexpr int kHitLayers = 4;
    // Sets the music source's volume, except while the music is muted (volume 0 now).
    static void ChangeVolumeMusic(float value);
    // Back to the player's own music setting after a moment turned it down.
    static void RestoreVolumeMusic();
};
