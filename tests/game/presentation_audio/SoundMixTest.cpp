/*
 * Plays the game's sounds through the null audio backend and checks which clips are picked, how
 * loud the mix gets and how the music gives way. Requests come from direct player calls, button
 * taps or the walking hero, and stepping the game mixes them. Results are read from the backend's
 * list of played clips, its captured samples, the mixer's voices and the item names SoundsHeard
 * returns. Played clips and samples pile up until cleared, and SoundsHeard returns what came since
 * its last call, so a test clears or drains before the part it measures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "combat/input/PlayerInputSystem.h"
#include "core/UIController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/MasterLimiter.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "presentation/audio/AudioPlayer.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "tests/harness/GameHarness.h"

namespace {

// The game in the hub with its audio player; what the null backend mixes can be kept and measured.
class SoundMixTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.Step(5.5f);
        ASSERT_TRUE(GlobalAudioPlayer::audioPlayer);
        player = GlobalAudioPlayer::audioPlayer.get();
        backend = AudioSystem::Of(game.world()).nullBackend();
        ASSERT_NE(backend, nullptr);
        // Drains the sounds of the start, so each test begins with an empty list.
        game.SoundsHeard();
    }
    // The loudest sample mixed over the next `seconds`.
    float LoudestOver(float seconds) {
        // Samples of an earlier capture would otherwise count towards this peak.
        backend->ClearCaptured();
        backend->SetCapture(true);
        game.Step(seconds);
        backend->SetCapture(false);
        float peak = 0.0f;
        for (float s : backend->Captured())
            peak = std::max(peak, std::fabs(s));
        return peak;
    }
    // Several items may share a name, one for each layer of a sound, so repeats are dropped and
    // the first order is kept.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const AudioItem& item : player->AudioList)
            if (std::find(names.begin(), names.end(), item.name) == names.end()) names.push_back(item.name);
        return names;
    }
    // Matches by clip name against all variants of the item, so each played sound counts at most
    // once.
    int Count(const std::vector<PlayedSound>& played, const AudioItem& item) const {
        return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const PlayedSound& p) {
            return std::any_of(item.clip.begin(), item.clip.end(),
                               [&](const ClipRef& c) { return c->name() == p.clip; });
        }));
    }
    float MusicBus() { return AudioSystem::Of(game.world()).groupVolume(AudioPlayer::kMusicBus); }

    GameHarness game;
    AudioPlayer* player = nullptr;
    NullAudioBackend* backend = nullptr;
};

// What repeats often has variants, picked at random but never the same one three times running.
TEST_F(SoundMixTest, OftenRepeatedEffectsVaryAndNeverPlayAClipThreeTimesRunning) {
    for (const char* name : {"Punch", "PunchPower", "KnockDown", "Step", "BuyingStuff", "Button", "Tick"}) {
        SCOPED_TRACE(name);
        // One item for each layer of the sound. The pointers lead into AudioList, which must not
        // change while they are used.
        std::vector<const AudioItem*> items;
        for (const AudioItem& item : player->AudioList)
            if (item.name == name) items.push_back(&item);
        ASSERT_FALSE(items.empty());
        backend->ClearPlayed();
        // All 120 requests are made before one frame is stepped. Each layer plays once per
        // request, so a two-layered Punch leaves 240 entries in the played list.
        for (int k = 0; k < 120; ++k)
            GlobalAudioPlayer::PlaySFX(name);
        game.StepFrames(1);
        for (const AudioItem* item : items) {
            ASSERT_GE(item->clip.size(), 2u);
            // Picks this layer's clips out of the mixed list in playing order; the rule on repeats
            // holds for each layer by itself.
            std::vector<std::string> sequence;
            for (const PlayedSound& p : backend->Played())
                for (const ClipRef& c : item->clip)
                    if (c->name() == p.clip) sequence.push_back(p.clip);
            ASSERT_EQ(sequence.size(), 120u);
            // Two in a row are allowed: A A B passes, A A A fails.
            for (size_t k = 2; k < sequence.size(); ++k)
                ASSERT_FALSE(sequence[k] == sequence[k - 1] && sequence[k] == sequence[k - 2]) << "at " << k;
            EXPECT_EQ(std::set<std::string>(sequence.begin(), sequence.end()).size(), item->clip.size())
                << "every variant is heard";
        }
        // Lets the sounds ring out before the next name is tried.
        game.Step(1.0f);
    }
}

// Hits land in layers, heavier as the blow: a thump and a crack, and a fall on top for a knock-down.
TEST_F(SoundMixTest, HitsAreLayeredAndWeighedByTheBlow) {
    struct Case {
        HitWeight weight;
        const char* name;
        size_t layers;
    };
    // Carries the length from one case to the next, so the cases must stay ordered from light to
    // heavy.
    float lastLength = 0.0f;
    for (const Case& c : {Case{HitWeight::Light, "Punch", 2},
                          {HitWeight::Power, "PunchPower", 2},
                          {HitWeight::KnockDown, "KnockDown", 3}}) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(GlobalAudioPlayer::HitSoundName(c.weight), c.name);
        backend->ClearPlayed();
        GlobalAudioPlayer::PlayHit(c.weight);
        game.StepFrames(1);
        ASSERT_EQ(backend->Played().size(), c.layers);
        // Taken over all layers and variants of the name, so the result does not depend on which
        // variant was picked at random.
        float longest = 0.0f;
        for (const AudioItem& item : player->AudioList)
            if (item.name == c.name)
                for (const ClipRef& clip : item.clip)
                    longest = std::max(longest, clip->length());
        EXPECT_GT(longest, lastLength) << "a heavier blow rings longer";
        lastLength = longest;
        // The layers are heard as one named sound, though the backend played two or three clips.
        EXPECT_EQ(game.SoundsHeard(), std::vector<std::string>{c.name});
        game.Step(1.0f);
    }
}

TEST_F(SoundMixTest, TwentyHeavyHitsAtOnceOverTheMusicStayUnderFullScale) {
    ASSERT_TRUE(AudioPlayer::MusicSource && AudioPlayer::MusicSource->isPlaying());
    // Ten power hits of two layers and ten knock-downs of three make 50 clips starting together on
    // top of the music.
    for (int k = 0; k < 20; ++k)
        GlobalAudioPlayer::PlayHit(k % 2 ? HitWeight::KnockDown : HitWeight::Power);
    const float peak = LoudestOver(0.5f);
    // The small allowance covers float rounding in the limiter.
    EXPECT_LE(peak, MasterLimiter::kCeiling + 1e-5f);
    EXPECT_GT(peak, 0.5f) << "loud, held under the ceiling";
    EXPECT_GT(LoudestOver(2.0f), 0.0f) << "and the music plays on";
}

// Music at 0 and effects at 0: not a sample of sound, from anything, including what rang before.
TEST_F(SoundMixTest, SettingsAtZeroSilenceEverything) {
    GameObject* beam = game.world().CreateGameObject("Beam");
    // Thirty seconds outlast the test, so the loop is still running when the settings change.
    GlobalAudioPlayer::PlayLoopSFX("Skill2", 30.0f, beam->transform());
    game.StepFrames(2);
    // Proves there is something to silence; without it the zeros below would show nothing.
    ASSERT_GT(LoudestOver(0.2f), 0.0f);
    player->ToggleSFX();
    player->ToggleMusic();
    ASSERT_EQ(player->sfxVolume(), 0.0f);
    ASSERT_EQ(player->musicVolume(), 0.0f);
    game.StepFrames(1);  // volume changes glide over one mixed buffer, so they do not click
    EXPECT_EQ(LoudestOver(0.2f), 0.0f) << "the looping beam and the music fall silent";

    for (const std::string& name : Names()) {
        GlobalAudioPlayer::PlaySFX(name);
        GlobalAudioPlayer::PlaySFXAtPosition(name, Vector3{0, 0, 0});
    }
    GlobalAudioPlayer::PlayMusic("BGMFight");
    GlobalAudioPlayer::PlayLoopSFX("Skill4", 1.0f, nullptr);
    // Neither lowering nor restoring the music volume may lift it above a setting of 0.
    GlobalAudioPlayer::ChangeVolumeMusic(0.5f);
    GlobalAudioPlayer::RestoreVolumeMusic();
    UIController::i->ZoomButton();
    EXPECT_EQ(LoudestOver(1.0f), 0.0f);
    EXPECT_FALSE(game.SoundsHeard().empty()) << "the sounds did start, at volume 0";
}

TEST_F(SoundMixTest, BigMomentsDuckTheMusicAndLetItBack) {
    AudioSource* music = AudioPlayer::MusicSource.get();
    ASSERT_TRUE(music);
    struct Case {
        const char* name;
        float duck;  // 1: the music is left alone
    };
    for (const Case& c : {Case{"Win", 0.3f}, {"Lose", 0.3f}, {"LevelUpExplosion", 0.35f}, {"Punch", 1.0f}}) {
        SCOPED_TRACE(c.name);
        GlobalAudioPlayer::PlaySFX(c.name);
        // Long enough for the dip to reach its full depth, and short enough that the sound still
        // holds it there.
        game.Step(0.2f);
        EXPECT_NEAR(MusicBus(), c.duck, 1e-4f);
        EXPECT_FLOAT_EQ(music->volume, 0.7f) << "the player's setting itself is untouched";
        // Looks up the music's voice by clip name, because the mixer holds the level after the bus
        // is applied: 0.7 x 0.3 = 0.21 during Win, and 0.7 during Punch.
        const VoiceInfo voice = [&] {
            for (const VoiceInfo& v : AudioSystem::Of(game.world()).mixer().Voices())
                if (v.clip == music->clip->name()) return v;
            return VoiceInfo{};
        }();
        EXPECT_NEAR(voice.params.left, 0.7f * c.duck, 1e-4f) << "what is heard";
        game.Step(2.5f);  // the longest of them rings 1.6 s, then the music rises back in 0.6 s
        EXPECT_EQ(MusicBus(), 1.0f);
    }
}

TEST_F(SoundMixTest, ATapOnAButtonWithoutASoundOfItsOwnTicks) {
    RectTransform* canvas = game.world().Find("MainCanvas")->GetComponent<RectTransform>();
    Button* quiet = UIFactory::CreateButton("QuietButton", canvas, "", "Rounded", {200, 200});
    // The buttons are 200 high with their positions 400 apart, so a tap on one cannot land on the
    // other.
    quiet->GetComponent<RectTransform>()->SetAnchoredPosition({0, 200});
    Button* loud = UIFactory::CreateButton("LoudButton", canvas, "", "Rounded", {200, 200});
    loud->GetComponent<RectTransform>()->SetAnchoredPosition({0, -200});
    int quietPresses = 0;
    quiet->onClick.AddListener([&] { ++quietPresses; });
    loud->onClick.AddListener([] { GlobalAudioPlayer::PlaySFX("Button"); });
    game.StepFrames(1);

    ASSERT_TRUE(game.Tap("MainCanvas/QuietButton"));
    EXPECT_EQ(quietPresses, 1);
    EXPECT_EQ(game.SoundsHeard(), std::vector<std::string>{"Tick"});
    ASSERT_TRUE(game.Tap("MainCanvas/LoudButton"));
    EXPECT_EQ(game.SoundsHeard(), std::vector<std::string>{"Button"}) << "its own sound, no tick on top";
    quiet->SetInteractable(false);
    // Tap still reports success on a disabled button, so its result says nothing about whether the
    // button was pressed.
    ASSERT_TRUE(game.Tap("MainCanvas/QuietButton"));
    EXPECT_TRUE(game.SoundsHeard().empty()) << "a dead button makes no sound";
    quiet->Press();
    EXPECT_TRUE(game.SoundsHeard().empty()) << "a scripted press is no tap";
}

TEST_F(SoundMixTest, TheOverviewWhooshesOutAndBackIn) {
    ASSERT_TRUE(UIController::i && UIController::i->btnZoom);
    // The same button toggles the view, so the second press goes back in. Press is scripted, so no
    // Tick joins the lists.
    UIController::i->btnZoom->Press();
    game.StepFrames(1);
    EXPECT_EQ(game.SoundsHeard(), std::vector<std::string>{"WhooshOut"});
    UIController::i->btnZoom->Press();
    game.StepFrames(1);
    EXPECT_EQ(game.SoundsHeard(), std::vector<std::string>{"WhooshIn"});
}

TEST_F(SoundMixTest, TheHeroStepsAsItWalksAndFasterAsItRuns) {
    const AudioItem* step = player->FindItem("Step");
    ASSERT_NE(step, nullptr);
    // The stick stays as set until the next call replaces it. The half second before counting also
    // lets the previous pace die away, so its steps are not counted with the new one.
    auto stepsOver = [&](Vector2 stick, float seconds) {
        PlayerInputSystem::i()->movementInput = stick;
        game.Step(0.5f);  // into the stride
        backend->ClearPlayed();
        game.Step(seconds);
        return Count(backend->Played(), *step);
    };
    const int walking = stepsOver({0.0f, 0.4f}, 3.0f);
    const int running = stepsOver({0.0f, 1.0f}, 3.0f);
    const int standing = stepsOver({0.0f, 0.0f}, 2.0f);
    // At two steps a second, 3 s gives about 6; asking for 4 leaves room for where the stride
    // begins.
    EXPECT_GE(walking, 4) << "a step a half-second";
    EXPECT_GT(running, walking);
    EXPECT_EQ(standing, 0);
    // The played list still holds the two standing seconds. Matching by prefix also catches step
    // clips that do not belong to the item counted above.
    for (const PlayedSound& p : backend->Played())
        EXPECT_FALSE(p.clip.starts_with("Step"));
}

}  // namespace
