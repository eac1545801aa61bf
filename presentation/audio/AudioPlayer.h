#pragma once
// The game's one sound player: music on a looping source of its own ("Music", made on first use), effects
// as one-shots on the effects source of this object or as short-lived sources of their own. Sounds are
// looked up by name in AudioList; every item of that name plays. The player's music and effect volumes
// live in the preference store ("music", "sfx") and are read on every play; 0 is silence for everything,
// sounds already ringing included. Music plays on the "Music" bus, effects on "SFX"; an item with a duck
// level turns the music bus down while it rings and brings it back after. A tap on a button that makes no
// sound of its own gets the soft "Tick".
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/GameSettings.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Vector3.h"
#include "presentation/audio/AudioItem.h"

class AudioSource;
class Button;

class AudioPlayer : public Component {
public:
    // The music source, once music has played.
    static Ref<AudioSource> MusicSource;
    static constexpr const char* kMusicBus = "Music";
    static constexpr const char* kEffectsBus = "SFX";
    // How fast a duck pulls the music down and lets it back up (seconds, real time).
    static constexpr float kDuckFall = 0.08f;
    static constexpr float kDuckRise = 0.6f;
    // A loop rendered in the background takes over from its stand-in behind a dip this long.
    static constexpr float kMusicSwapSeconds = 0.15f;

    std::vector<AudioItem> AudioList;
    AudioSource* source = nullptr;  // the effects source, taken from this object on creation
    GameSettings settings;
    GameObject* music = nullptr;
    // Full volume up to this distance from the listener, for positioned effects (world units).
    float positionedMinDistance = 4.0f;

    // Saved volumes, 0 when muted; the defaults are the settings record's.
    float musicVolume() const;
    void musicVolume(float value) const;
    float sfxVolume() const;
    void sfxVolume(float value) const;

    void playMusic(std::string_view name);
    void playSFX(std::string_view name);
    // As playSFX, but left out while `layers` plays of that name still ring: a crowd lands dozens of blows
    // a second on the same clips, and past a few layers they add only mixing (and clipping at the limiter).
    void playSFXLayered(std::string_view name, int layers);
    // A source of its own under `parent` (a root object when null); a looping item stops after `time` s.
    void playLoopSFX(std::string_view name, float time, Transform* parent);
    // A positioned source at `position` under `parent`; plays at most once per MinTimeBetweenCall.
    void playSFXAtPosition(std::string_view name, Vector3 position, Transform* parent);
    void playSFXAtPosition(std::string_view name, Vector3 position);
    // Every clip of every item of that name, at once.
    void playMultipleSFX(std::string_view name);
    // Logs when `item` is null.
    void playSFXWithAudioItem(const AudioItem* item);
    // The music bus's level now, below 1 while a big moment ducks it.
    float musicDuck() const { return duckLevel; }

    // The settings panel's switches: a muted channel comes back at the settings record's volume.
    void ToggleSFX();
    void ToggleMusic();
    // Binds the settings panel's two switches and their on (index 0) / off (index 1) marks, and shows the
    // marks of the current volumes. Null pieces are skipped.
    void BindSettings(Button* sfxBtn, Button* bgmBtn, std::array<GameObject*, 2> goSfxStatus,
                      std::array<GameObject*, 2> goBGMStatus);
    void RefreshMarks();

    // The first item of that name (a boss skill's sound items are named), or null.
    const AudioItem* FindItem(std::string_view name) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // One of the item's clips at random, never the same one three times running.
    ClipRef RandomClip(const AudioItem& item);
    void PlayOneShotOf(const AudioItem& item, const ClipRef& clip);
    // Every sound that starts: counted (for the tick) and ducking the music when the item asks.
    void Started(const AudioItem& item, const ClipRef& clip);
    void UpdateDuck();
    // The effect sources this player made that still ring, with their items' volumes: a changed effects
    // setting reaches them too.
    void ApplySfxVolume();
    AudioSource* CreateSource(std::string_view name, Transform* parent, const AudioItem& item,
                              const ClipRef& clip);
    void LogMissing(std::string_view name) const;
    // Takes up clips the library replaced (music rendered in the background): the items hold the new
    // ones, and music that was playing a replaced clip starts again on its successor behind a short dip.
    void TakeReplacedClips();

    std::array<GameObject*, 2> sfxMarks{};
    std::array<GameObject*, 2> bgmMarks{};
    int clipRevision = -1;
    int effectStarts = 0;
    int effectStartsAtTap = 0;
    uint64_t tapStartListener = 0, tapEndListener = 0;
    struct Duck {
        float level;
        double until;  // real seconds
    };
    std::vector<Duck> ducks;
    // Per name of playSFXLayered: when each play still ringing ends (real seconds).
    std::map<std::string, std::vector<double>, std::less<>> ringing;
    float duckLevel = 1.0f;
    std::vector<std::pair<Ref<AudioSource>, float>> liveEffects;
    ClipRef pendingMusic;  // waits for the music bus to reach silence
};
