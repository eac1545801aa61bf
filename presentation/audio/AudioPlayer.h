#pragma once
// The game's one sound player: music on a looping source of its own ("Music", made on first use), effects
// as one-shots on the effects source of this object or as short-lived sources of their own. Sounds are
// looked up by name in AudioList; every item of that name plays. The player's music and effect volumes
// live in the preference store ("music", "sfx") and are read on every play.
#include <array>
#include <string_view>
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

    std::vector<AudioItem> AudioList;
    AudioSource* source = nullptr;  // the effects source, taken from this object on creation
    GameSettings settings;
    GameObject* music = nullptr;

    // Saved volumes, 0 when muted; the defaults are the settings record's.
    float musicVolume() const;
    void musicVolume(float value) const;
    float sfxVolume() const;
    void sfxVolume(float value) const;

    void playMusic(std::string_view name);
    void playSFX(std::string_view name);
    // A source of its own under `parent` (a root object when null); a looping item stops after `time` s.
    void playLoopSFX(std::string_view name, float time, Transform* parent);
    // A positioned source at `position` under `parent`; plays at most once per MinTimeBetweenCall.
    void playSFXAtPosition(std::string_view name, Vector3 position, Transform* parent);
    void playSFXAtPosition(std::string_view name, Vector3 position);
    // Every clip of every item of that name, at once.
    void playMultipleSFX(std::string_view name);
    // Logs when `item` is null.
    void playSFXWithAudioItem(const AudioItem* item);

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
    ClipRef RandomClip(const AudioItem& item);
    void PlayOneShotOf(const AudioItem& item, const ClipRef& clip);
    AudioSource* CreateSource(std::string_view name, Transform* parent, const AudioItem& item,
                              const ClipRef& clip);
    void LogMissing(std::string_view name) const;
    // Takes up clips the library replaced (music rendered in the background): the items hold the new
    // ones, and music that was playing a replaced clip starts again on its successor.
    void TakeReplacedClips();

    std::array<GameObject*, 2> sfxMarks{};
    std::array<GameObject*, 2> bgmMarks{};
    int clipRevision = -1;
};
