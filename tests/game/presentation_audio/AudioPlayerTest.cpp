/*
 * Runs the whole game on a null audio backend and checks which sounds start, at what volume and on
 * which source. A test triggers sounds through the static GlobalAudioPlayer calls or through the
 * player itself, then advances one frame and reads the list the backend recorded. The fixture's
 * game, player and backend are shared by its helpers, and expected values are mostly taken from
 * the authored items, so retuning a sound seldom breaks a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/sounds/GameSounds.h"
#include "core/SavedKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "presentation/audio/AudioPlayer.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "tests/harness/GameHarness.h"

namespace {

// The game after its loading screen, with its audio player; each test reads what the null backend heard.
class AudioPlayerTest : public ::testing::Test {
protected:
    // Steps past the 5 s loading screen, then builds the sounds if the game has no audio player
    // yet. The extra frame lets the player start before its pointer is taken. A failed ASSERT here
    // keeps the test body from running with null pointers.
    void SetUp() override {
        game.Step(5.5f);
        if (!GlobalAudioPlayer::audioPlayer) GameSounds::Build(game.world());
        game.StepFrames(1);
        ASSERT_TRUE(GlobalAudioPlayer::audioPlayer);
        player = GlobalAudioPlayer::audioPlayer.get();
        backend = AudioSystem::Of(game.world()).nullBackend();
        ASSERT_NE(backend, nullptr);
    }

    // What started during the next frame.
    std::vector<PlayedSound> PlayedNextFrame() {
        // Clearing first drops what earlier frames started, such as the hub music. The result is
        // returned by value, so a later call does not change a list already taken.
        backend->ClearPlayed();
        game.StepFrames(1);
        return backend->Played();
    }
    // Keeps the order of AudioList, which is also the order the items play in. The pointers lead
    // into that vector, so adding an item can leave them dangling.
    std::vector<const AudioItem*> Items(std::string_view name) const {
        std::vector<const AudioItem*> items;
        for (const AudioItem& item : player->AudioList)
            if (item.name == name) items.push_back(&item);
        return items;
    }
    // Compares names because a PlayedSound carries its clip as a name, not as a reference.
    static bool Holds(const AudioItem& item, const std::string& clip) {
        return std::any_of(item.clip.begin(), item.clip.end(),
                           [&](const ClipRef& c) { return c->name() == clip; });
    }
    static std::vector<std::string> Clips(const std::vector<PlayedSound>& played) {
        std::vector<std::string> names;
        for (const PlayedSound& p : played)
            names.push_back(p.clip);
        return names;
    }

    // Owns the world that the two pointers below lead into; they are borrowed and must not be used
    // once it restarts or the player is destroyed.
    GameHarness game;
    AudioPlayer* player = nullptr;
    NullAudioBackend* backend = nullptr;
};

TEST_F(AudioPlayerTest, EveryNameTheGamePlaysHasAnAuthoredSound) {
    const char* names[] = {"BGM",
                           "BGMFight",
                           "BGMCheer",
                           "Button",
                           "OpenPop",
                           "ClosePop",
                           "Hey",
                           "Punch",
                           "UpgradeSuccess",
                           "MagicTrainShoot",
                           "MagicTrainExplode",
                           "BuyingStuff",
                           "LevelUpLoad",
                           "LevelUpExplosion",
                           "Dash",
                           "Skill1Jump",
                           "Skill1Land",
                           "Skill2",
                           "Skill3",
                           "Skill4",
                           "Win",
                           "Lose",
                           "Spin Wheel",
                           "Got Item Spin"};
    for (const char* name : names) {
        const AudioItem* item = player->FindItem(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_FALSE(item->clip.empty()) << name;
    }
    // All four names are in the list above, where a missing item ends the test, so the result of
    // FindItem can be dereferenced here.
    for (const auto& [name, loops] :
         {std::pair{"BGM", true}, {"Skill2", true}, {"Skill4", true}, {"Punch", false}})
        EXPECT_EQ(player->FindItem(name)->loop, loops) << name;
    // Boss skills name their sound items in the data tables.
    for (int k = 1; k <= 5; ++k)
        for (const char* part : {"Cast", "Hit", "End"})
            EXPECT_NE(player->FindItem("BossSkill" + std::to_string(k) + part), nullptr) << k << part;
    // The harness log goes back to before SetUp, so faults from building the sounds are seen here
    // as well.
    EXPECT_FALSE(game.log().Contains("[audio]", LogLevel::Error)) << "every recipe and item loads";
}

TEST_F(AudioPlayerTest, StartPlaysHubMusicOnItsOwnLoopingSource) {
    ASSERT_TRUE(AudioPlayer::MusicSource);
    AudioSource* music = AudioPlayer::MusicSource.get();
    EXPECT_EQ(music->gameObject()->name(), "Music");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip, player->FindItem("BGM")->clip.front());
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->ignoreListenerPause);
    EXPECT_FLOAT_EQ(music->volume, 0.7f) << "item volume 1 x the default music volume";
    // Capture keeps the mixed samples of the next half second. The loudest absolute value then
    // shows that the music is really heard, not just marked as playing.
    backend->SetCapture(true);
    game.Step(0.5f);
    float loudest = 0.0f;
    for (float s : backend->Captured())
        loudest = std::max(loudest, std::fabs(s));
    EXPECT_GT(loudest, 0.05f) << "the hub is not silent";
    backend->SetCapture(false);

    // The change of music must reuse the source: a single new start, reported under "Music", and
    // the same AudioSource pointer as before.
    GlobalAudioPlayer::PlayMusic("BGMFight");
    std::vector<PlayedSound> played = PlayedNextFrame();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, player->FindItem("BGMFight")->clip.front()->name());
    EXPECT_EQ(played[0].source, "Music");
    EXPECT_TRUE(played[0].loop);
    EXPECT_EQ(AudioPlayer::MusicSource.get(), music) << "one music source for the whole run";
}

// A punch is two items under one name, a thump and a crack: each plays one of its own clips once, at its
// own item volume times the effects setting, on the shared effects source.
TEST_F(AudioPlayerTest, EffectPlaysOneClipOfEachOfItsItemsAtItsOwnVolume) {
    const std::vector<const AudioItem*> layers = Items("Punch");
    ASSERT_EQ(layers.size(), 2u);
    GlobalAudioPlayer::PlaySFX("Punch");
    std::vector<PlayedSound> played = PlayedNextFrame();
    ASSERT_EQ(played.size(), 2u);
    // Sounds start in list order, so played[k] belongs to layers[k]. Which variant is picked may
    // differ from run to run, hence the check that the item holds the clip instead of a fixed
    // name.
    for (size_t k = 0; k < 2; ++k) {
        ASSERT_GE(layers[k]->clip.size(), 2u) << "variants";
        EXPECT_TRUE(Holds(*layers[k], played[k].clip)) << played[k].clip;
        EXPECT_TRUE(played[k].oneShot);
        EXPECT_EQ(played[k].source, "AudioPlayer");
        // The factor 0.9 is the default effects volume: an item at 0.5 would play at 0.45.
        EXPECT_FLOAT_EQ(played[k].volume, layers[k]->volume * 0.9f) << "not the other layer's volume";
        EXPECT_FALSE(played[k].loop);
    }
    EXPECT_NE(layers[0]->volume, layers[1]->volume) << "the case that shows it";
}

TEST_F(AudioPlayerTest, ACrowdsBlowsRingAtMostFourOfAWeightAtOnceAndOneMoreOnceTheyEnd) {
    const size_t perBlow = Items("Punch").size();
    ASSERT_GE(perBlow, 1u);
    // A blow may pick any variant, so the wait further down must cover the longest clip of every
    // Punch item.
    float longest = 0.0f;
    for (const AudioItem* item : Items("Punch"))
        for (const ClipRef& clip : item->clip)
            longest = std::max(longest, clip->length());
    // The ten blows come within one frame, so the limit must count blows already asked for, not
    // just those heard. With two items per blow and a limit of four, 8 sounds start instead of 20.
    for (int blow = 0; blow < 10; ++blow)
        GlobalAudioPlayer::PlayHit(HitWeight::Light);
    GlobalAudioPlayer::PlayHit(HitWeight::KnockDown);
    std::vector<std::string> clips = Clips(PlayedNextFrame());
    const size_t knockDown = Items("KnockDown").size();
    EXPECT_EQ(clips.size(), GlobalAudioPlayer::kHitLayers * perBlow + knockDown)
        << "four light blows, and the knock-down is a weight of its own";
    GlobalAudioPlayer::PlayHit(HitWeight::Light);
    EXPECT_TRUE(PlayedNextFrame().empty()) << "still four ringing";
    game.Step(longest + 0.1f);
    GlobalAudioPlayer::PlayHit(HitWeight::Light);
    EXPECT_EQ(PlayedNextFrame().size(), perBlow) << "rings once the others ended";
    // Two plain plays directly after a hit give 2 x perBlow sounds, so PlaySFX neither uses up nor
    // obeys the limit on hits.
    GlobalAudioPlayer::PlaySFX("Punch");
    GlobalAudioPlayer::PlaySFX("Punch");
    EXPECT_EQ(PlayedNextFrame().size(), 2 * perBlow) << "other plays of the name are not counted";
}

TEST_F(AudioPlayerTest, AnEffectNameWithTwoItemsPlaysBoth) {
    ASSERT_EQ(Items("Hey").size(), 1u);
    // The new item borrows a clip from "Win", which makes it easy to tell from the authored one.
    // Being last in the list, it plays second, hence clips[1] below.
    player->AudioList.push_back({.name = "Hey", .clip = {player->FindItem("Win")->clip.front()}});
    GlobalAudioPlayer::PlaySFX("Hey");
    std::vector<std::string> clips = Clips(PlayedNextFrame());
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[1], player->FindItem("Win")->clip.front()->name());
}

TEST_F(AudioPlayerTest, MultiplePlaysEveryClipOfEveryItem) {
    GlobalAudioPlayer::PlayMultipleSFX("Punch");
    std::vector<std::string> clips = Clips(PlayedNextFrame());
    // Expected order is item by item, and within an item clip by clip. PlaySFX would pick one clip
    // from each item instead.
    std::vector<std::string> authored;
    for (const AudioItem* item : Items("Punch"))
        for (const ClipRef& c : item->clip)
            authored.push_back(c->name());
    EXPECT_EQ(clips, authored);
}

TEST_F(AudioPlayerTest, MutedEffectsStillStartAtVolumeZero) {
    // Muting scales the volume to zero but does not suppress the start, so the backend still
    // records one sound.
    player->sfxVolume(0.0f);
    GlobalAudioPlayer::PlaySFX("Button");
    std::vector<PlayedSound> played = PlayedNextFrame();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(Holds(*player->FindItem("Button"), played[0].clip));
    EXPECT_EQ(played[0].volume, 0.0f);
}

TEST_F(AudioPlayerTest, UnknownNamesLogAndEmptyNamesOrNoPlayerDoNothing) {
    GlobalAudioPlayer::PlaySFX("NoSuchSound");
    GlobalAudioPlayer::PlayLoopSFX("NoSuchLoop", 1.0f, nullptr);
    EXPECT_TRUE(game.log().Contains("no sfx found with name: NoSuchSound"));
    EXPECT_TRUE(game.log().Contains("no sfx found with name: NoSuchLoop"));
    // A null item has no name to report, so the message carries the name of the player's object.
    GlobalAudioPlayer::PlaySFXWithAudioItem(nullptr);
    EXPECT_TRUE(game.log().Contains("no sfx found with name: AudioPlayer"))
        << "named after the player's object";

    // Without this the messages from the unknown names above would fail the last log check, which
    // is about empty names.
    game.log().Clear();
    GlobalAudioPlayer::PlaySFX("");
    GlobalAudioPlayer::PlaySFXAtPosition("", {});
    EXPECT_TRUE(PlayedNextFrame().empty());
    EXPECT_FALSE(game.log().Contains("no sfx found"));

    // The frame after Destroy lets the removal take effect, and the static reference then reads as
    // empty. The fixture's player pointer dangles from here on; the static calls below must cope
    // without a player.
    Destroy(player->gameObject());
    game.StepFrames(1);
    EXPECT_FALSE(GlobalAudioPlayer::audioPlayer);
    GlobalAudioPlayer::PlaySFX("Button");
    GlobalAudioPlayer::PlayMusic("BGM");
    GlobalAudioPlayer::ChangeVolumeMusic(0.5f);
    EXPECT_TRUE(PlayedNextFrame().empty());
}

// An item handed over directly gets the same scaling as a named effect: its own volume times the
// 0.9 effects setting.
TEST_F(AudioPlayerTest, ItemPlaysLikeANamedEffect) {
    const AudioItem* cast = player->FindItem("BossSkill3Cast");
    GlobalAudioPlayer::PlaySFXWithAudioItem(cast);
    std::vector<PlayedSound> played = PlayedNextFrame();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, "BossSkill3Cast");
    EXPECT_FLOAT_EQ(played[0].volume, cast->volume * 0.9f);
}

TEST_F(AudioPlayerTest, PositionedSoundTwiceWithinItsGapPlaysOnce) {
    const AudioItem* hey = player->FindItem("Hey");
    // Makes sure the gap is longer than the single frame between the first play and the repeat
    // that must be dropped.
    ASSERT_GT(hey->MinTimeBetweenCall, 0.1f);
    Vector3 at{300, 0, -50};
    // Both calls fall in the same frame, so the second is zero seconds after the first and is
    // dropped.
    GlobalAudioPlayer::PlaySFXAtPosition("Hey", at);
    GlobalAudioPlayer::PlaySFXAtPosition("Hey", at);
    std::vector<PlayedSound> played = PlayedNextFrame();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(played[0].positioned);
    EXPECT_FLOAT_EQ(played[0].minDistance, 400.0f) << "four metres of the world's centimetres";
    EXPECT_EQ(played[0].outputGroup, "SFX");
    EXPECT_FLOAT_EQ(played[0].position.x, 300.0f);
    GameObject* sound = game.world().Find("AudioPlayer/Hey");
    ASSERT_NE(sound, nullptr) << "under the player's root object";

    GlobalAudioPlayer::PlaySFXAtPosition("Hey", at);
    EXPECT_TRUE(PlayedNextFrame().empty()) << "still inside the gap";
    // Together with the frames already run, this puts the next call later than the gap after the
    // first play.
    game.Step(hey->MinTimeBetweenCall);
    GlobalAudioPlayer::PlaySFXAtPosition("Hey", at);
    EXPECT_EQ(PlayedNextFrame().size(), 1u) << "the gap has passed";

    game.Step(hey->clip.front()->length() + 0.1f);
    EXPECT_EQ(game.world().Find("AudioPlayer/Hey"), nullptr) << "a one-off goes when its clip ends";
}

TEST_F(AudioPlayerTest, LoopedEffectPlaysUnderItsParentUntilItsTime) {
    GameObject* skill = game.world().CreateGameObject("Beam");
    // The sound lives 2 s as a child of the given transform. After one frame and 1.5 s it is still
    // there; another 0.6 s makes 2.1 s, and it is gone.
    GlobalAudioPlayer::PlayLoopSFX("Skill2", 2.0f, skill->transform());
    std::vector<PlayedSound> played = PlayedNextFrame();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(played[0].loop);
    EXPECT_FALSE(played[0].oneShot);
    EXPECT_EQ(played[0].source, "Skill2");
    EXPECT_EQ(played[0].outputGroup, "SFX");
    EXPECT_NE(game.world().Find("Beam/Skill2"), nullptr);
    game.Step(1.5f);
    EXPECT_NE(game.world().Find("Beam/Skill2"), nullptr) << "loops past its clip";
    game.Step(0.6f);
    EXPECT_EQ(game.world().Find("Beam/Skill2"), nullptr);
}

TEST_F(AudioPlayerTest, MusicToggleRestoresTheSettingsVolume) {
    // Deliberately unlike the 0.7 default, so that the value after unmuting shows where it was
    // taken from.
    player->musicVolume(0.3f);
    player->ToggleMusic();
    // The fallback of -1 tells a stored zero from a key that was never written.
    EXPECT_EQ(game.SavedFloat(SavedKeys::Music, -1.0f), 0.0f);
    EXPECT_EQ(AudioPlayer::MusicSource->volume, 0.0f);
    // A volume change while muted is dropped; the same call after the second toggle does reach the
    // source.
    GlobalAudioPlayer::ChangeVolumeMusic(0.2f);
    EXPECT_EQ(AudioPlayer::MusicSource->volume, 0.0f) << "muted music stays muted";

    player->ToggleMusic();
    EXPECT_FLOAT_EQ(game.SavedFloat(SavedKeys::Music, -1.0f), 0.7f) << "not the 0.3 it had before";
    EXPECT_FLOAT_EQ(AudioPlayer::MusicSource->volume, 0.7f);
    GlobalAudioPlayer::ChangeVolumeMusic(0.2f);
    EXPECT_FLOAT_EQ(AudioPlayer::MusicSource->volume, 0.2f);

    // The 0.2 set just before changed the source but not the saved key, so 0.7 is what survives.
    // After the restart the test reads saved values and leaves the fixture's pointers alone.
    game.Restart();
    EXPECT_FLOAT_EQ(game.SavedFloat(SavedKeys::Music, -1.0f), 0.7f) << "kept across launches";
}

TEST_F(AudioPlayerTest, DamagedSavedVolumeFallsBackToTheSettingsRecord) {
    // One value above the range and one below it, stored before Build because that is where the
    // saved volumes are checked.
    PlayerPrefs::SetFloat(SavedKeys::Music, 5.0f);
    PlayerPrefs::SetFloat(SavedKeys::Sfx, -1.0f);
    GameSounds::Build(game.world());
    EXPECT_TRUE(game.log().Contains("[audio] saved \"music\" volume 5.0"));
    EXPECT_TRUE(game.log().Contains("[audio] saved \"sfx\" volume -1.0"));
    // The fallback is also what the saved keys hold afterwards, so the damaged numbers do not come
    // back.
    EXPECT_FLOAT_EQ(game.SavedFloat(SavedKeys::Music), 0.7f);
    EXPECT_FLOAT_EQ(game.SavedFloat(SavedKeys::Sfx), 0.9f);
}

TEST_F(AudioPlayerTest, SettingsSwitchesToggleVolumesMarksAndClick) {
    GameObject* sfxOn = game.world().CreateGameObject("sfxOn");
    GameObject* sfxOff = game.world().CreateGameObject("sfxOff");
    GameObject* bgmOn = game.world().CreateGameObject("bgmOn");
    GameObject* bgmOff = game.world().CreateGameObject("bgmOff");
    auto* sfxBtn = game.world().CreateGameObject("sfxBtn")->AddComponent<Button>();
    auto* bgmBtn = game.world().CreateGameObject("bgmBtn")->AddComponent<Button>();
    // Each pair holds the mark for on, then the mark for off. Binding sets them at once from the
    // current volume, so the on mark shows before any press.
    player->BindSettings(sfxBtn, bgmBtn, {sfxOn, sfxOff}, {bgmOn, bgmOff});
    EXPECT_TRUE(sfxOn->activeSelf());
    EXPECT_FALSE(sfxOff->activeSelf());

    sfxBtn->Press();
    EXPECT_EQ(game.SavedFloat(SavedKeys::Sfx, -1.0f), 0.0f);
    EXPECT_FALSE(sfxOn->activeSelf());
    EXPECT_TRUE(sfxOff->activeSelf());
    std::vector<PlayedSound> played = PlayedNextFrame();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(Holds(*player->FindItem("Button"), played[0].clip));
    EXPECT_EQ(played[0].volume, 0.0f) << "the click comes after the change";

    sfxBtn->Press();
    EXPECT_FLOAT_EQ(game.SavedFloat(SavedKeys::Sfx, -1.0f), 0.9f);
    EXPECT_TRUE(sfxOn->activeSelf());
    // Uses up the click of the second press, which would otherwise be counted with the music
    // button's click below.
    PlayedNextFrame();

    bgmBtn->Press();
    EXPECT_EQ(game.SavedFloat(SavedKeys::Music, -1.0f), 0.0f);
    EXPECT_FALSE(bgmOn->activeSelf());
    EXPECT_TRUE(bgmOff->activeSelf());
    played = PlayedNextFrame();
    // Muting the music leaves effects alone: the single sound is the button's click.
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(Holds(*player->FindItem("Button"), played[0].clip));
}

}  // namespace
