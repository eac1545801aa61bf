/*
 * Checks the music in three ways: the authored scores as data, a short render of each section they
 * play, and a running headless game that swaps its recipe loops for rendered ones. The first two
 * read the real scores through one helper and need no game. The fixture writes a small scores
 * folder of its own and lets the game start first, so a recipe loop is already playing when the
 * test starts the rendering. The last test points the game at a sound font path that does not
 * exist and expects the recipe loop to stay.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include "content/sounds/GameMusic.h"
#include "content/sounds/GameSounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundFontSynth.h"
#include "presentation/audio/AudioPlayer.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "tests/harness/GameHarness.h"

namespace {

// Level relative to a full scale of 1.0, averaged over all samples: an RMS of 0.1 gives -20 dB.
// Silence returns -200, because log10(0) would be minus infinity.
double RmsDb(const AudioClip& clip) {
    double energy = 0.0;
    for (float s : clip.samples())
        energy += static_cast<double>(s) * s;
    // The floor of 1 keeps an empty clip from dividing by zero; it then counts as silence.
    const double rms = std::sqrt(energy / std::max<size_t>(1, clip.samples().size()));
    return rms > 0.0 ? 20.0 * std::log10(rms) : -200.0;
}

std::map<std::string, MusicScore> AuthoredScores() {
    std::map<std::string, MusicScore> scores;
    // emplace keeps the first score of a name, so two scores with the same name show up as a
    // smaller map.
    for (MusicJob& job : GameMusic::ReadScores(GameSounds::Folder() / "scores"))
        scores.emplace(job.score.name, std::move(job.score));
    return scores;
}

// Goes through the form, so a section that is defined but never played is left out and a repeated
// one counts once.
std::set<std::string> SectionNames(const MusicScore& score) {
    std::set<std::string> names;
    for (int s : score.form)
        names.insert(score.sections[static_cast<size_t>(s)].name);
    return names;
}

// What each music item asks of its score. The clips are the ones AudioList.json names.
TEST(GameMusic, EachMusicItemHasAScoreOfItsCharacter) {
    // The capture has to exist before the scores are read, or their warnings would be missed.
    Log::Capture log;
    std::map<std::string, MusicScore> scores = AuthoredScores();
    EXPECT_FALSE(log.Contains("[audio]", LogLevel::Warning)) << "every score reads cleanly";
    ASSERT_EQ(scores.size(), 3u);
    const MusicScore& hub = scores.at("BGMHub");
    const MusicScore& fight = scores.at("BGMArena");
    const MusicScore& cheer = scores.at("BGMCrowd");

    EXPECT_GE(hub.LoopSeconds(), 90.0) << "the hub track runs at least 90 s before it repeats";
    const std::set<std::string> hubSections = SectionNames(hub);
    for (const char* needed : {"intro", "A", "B", "bridge"})
        EXPECT_TRUE(hubSections.count(needed)) << needed;

    EXPECT_GT(fight.tempo, hub.tempo * 1.1f) << "the fight music is faster";
    // The loudest drum channel, or 0 for a score without drums, which then fails the check below.
    auto drumsLevel = [](const MusicScore& s) {
        int level = 0;
        for (const ScoreChannel& c : s.channels)
            if (c.drums) level = std::max(level, c.volume);
        return level;
    };
    EXPECT_GE(drumsLevel(fight), 120) << "with its drums forward";
    EXPECT_GE(fight.LoopSeconds(), 45.0);

    // Drum channels are skipped, so a program number matching on one of them does not count.
    auto uses = [](const MusicScore& s, int program) {
        return std::any_of(s.channels.begin(), s.channels.end(),
                           [&](const ScoreChannel& c) { return !c.drums && c.program == program; });
    };
    EXPECT_TRUE(uses(cheer, 126)) << "a crowd";
    EXPECT_TRUE(uses(cheer, 61) || uses(cheer, 56) || uses(cheer, 62)) << "and brass";
    EXPECT_GE(cheer.LoopSeconds(), 20.0);
}

// Rendering whole loops would take seconds; the first bar of every section of every score shows that
// each part sounds, stays under full scale, and comes out the length its bars say.
TEST(GameMusic, EverySectionOfEveryScoreRendersAudibleUnderFullScale) {
    for (const auto& [name, score] : AuthoredScores()) {
        // Section indices already rendered for this score: a form of 0, 1, 0 renders at positions
        // 0 and 1 and skips position 2.
        std::set<int> done;
        for (size_t f = 0; f < score.form.size(); ++f) {
            if (!done.insert(score.form[f]).second) continue;
            MusicScore excerpt = score.Excerpt(f, 1);
            // Indexed with the full score's section number, so this relies on Excerpt keeping the
            // section list in its order. The excerpt is a separate object, and cutting its bars
            // leaves the score unchanged.
            ScoreSection& section = excerpt.sections[static_cast<size_t>(score.form[f])];
            section.bars = 1;
            excerpt.tailSeconds = 0.5f;
            const std::string what = name + " " + section.name;
            SoundFontSynth::Result r =
                SoundFontSynth::Render(excerpt, SoundFontSynth::kDefaultSoundFont, 48000);
            ASSERT_TRUE(r.clip) << what << ": " << r.error;
            // The clip is as long as the loop alone; the half-second tail set above must not
            // lengthen it.
            EXPECT_NEAR(r.clip->length(), excerpt.LoopSeconds(), 1e-3) << what;
            EXPECT_GT(RmsDb(*r.clip), -35.0) << what;
            float peak = 0.0f;
            for (float s : r.clip->samples())
                peak = std::max(peak, std::fabs(s));
            EXPECT_LT(peak, 0.9f) << what;
        }
    }
}

// A scores folder of tiny loops under the game's clip names, so the real pipeline runs in a blink.
class GameMusicRunTest : public ::testing::Test {
protected:
    // One bar at 120 beats a minute is 4 x 0.5 s = 2 s, the length the test expects. The
    // upper-case NAME is what SetUp replaces; the lower-case key does not match the search.
    static constexpr const char* kTiny = R"({"name": "NAME", "tempo": 120, "tail": 1,
        "channels": [{"name": "keys", "program": 0}],
        "patterns": [{"name": "p", "channel": "keys", "notes": ["0 C4+E4+G4 3 100"]}],
        "sections": [{"name": "A", "bars": 1, "play": ["p"]}], "form": ["A"]})";

    void SetUp() override {
        sounds = game.saveFolder() / "test-sounds";
        std::filesystem::create_directories(sounds / "scores");
        for (const char* clip : {"BGMHub", "BGMArena", "BGMCrowd"}) {
            std::string text = kTiny;
            text.replace(text.find("NAME"), 4, clip);
            // The temporary stream closes at the end of the statement, so the score is completely
            // written before anything reads it.
            std::ofstream(sounds / "scores" / (std::string(clip) + ".json")) << text;
        }
        game.Step(5.5f);
        ASSERT_TRUE(GlobalAudioPlayer::audioPlayer);
        player = GlobalAudioPlayer::audioPlayer.get();
    }
    GameHarness game;
    std::filesystem::path sounds;
    AudioPlayer* player = nullptr;
};

TEST_F(GameMusicRunTest, ARenderedLoopTakesOverFromItsStandInWhilePlaying) {
    AudioSource* music = AudioPlayer::MusicSource.get();
    ASSERT_TRUE(music && music->isPlaying());
    // Kept for comparison, since the name cannot tell the two loops apart: the recipe loop and the
    // rendered one are both called BGMHub. The channel count differs, 1 against 2.
    ClipRef standIn = music->clip;
    EXPECT_EQ(standIn->channels(), 1) << "a headless run starts on the recipe loop";
    // Drains what was heard so far, so the later check sees only the restart.
    game.SoundsHeard();

    GameMusic::Start(game.world(),
                     {.render = true, .soundFont = {}, .cacheFolder = game.saveFolder() / "music"}, sounds);
    // Waiting finishes the rendering, but the new clips reach the music source only as the game
    // steps.
    MusicRenderer::Of(game.world()).Wait();
    game.StepFrames(2);
    EXPECT_EQ(music->clip, standIn) << "the music dips first";
    EXPECT_LT(AudioSystem::Of(game.world()).groupVolume(AudioPlayer::kMusicBus), 1.0f);
    game.Step(0.2f);
    ASSERT_EQ(music->clip->name(), "BGMHub");
    EXPECT_NE(music->clip, standIn);
    EXPECT_EQ(music->clip->channels(), 2);
    EXPECT_FLOAT_EQ(music->clip->length(), 2.0f);
    EXPECT_TRUE(music->isPlaying());
    // The dip is made on the music bus, so the source's own volume keeps the setting throughout.
    EXPECT_FLOAT_EQ(music->volume, 0.7f) << "at the player's music setting";
    EXPECT_EQ(game.SoundsHeard(), std::vector<std::string>{"BGM"}) << "started again on the new loop";
    game.Step(0.7f);
    // Compared exactly: the fade has to end on 1, not merely near it.
    EXPECT_EQ(AudioSystem::Of(game.world()).groupVolume(AudioPlayer::kMusicBus), 1.0f) << "and back up";
    // This item was not playing, so its clip was replaced without a dip or a restart of its own.
    EXPECT_EQ(player->FindItem("BGMFight")->clip.front()->channels(), 2) << "every item takes its new loop";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(game.saveFolder() / "music"),
                            std::filesystem::directory_iterator{}),
              3)
        << "kept for the next start";

    GlobalAudioPlayer::PlayMusic("BGMFight");
    game.StepFrames(1);
    EXPECT_EQ(music->clip->name(), "BGMArena");
    EXPECT_EQ(music->clip->channels(), 2);
}

TEST(GameMusicFallback, WithoutTheSoundFontTheRecipeMusicPlaysAndTheLogSaysWhy) {
    // The callback edits the host options before the game starts; rendering has to be asked for
    // here, or the missing font would not matter.
    GameHarness game(12345, {}, [](GameHostOptions& o) {
        o.renderMusic = true;
        o.soundFont = "/nonexistent/TimGM6mb.sf2";
    });
    game.Step(5.5f);
    // Exactly one message for the whole run, not one for each score.
    EXPECT_EQ(game.log().Count("no General MIDI sound font at /nonexistent/TimGM6mb.sf2 (Debian package "
                               "timgm6mb-soundfont); the music plays from the recipe synthesiser instead"),
              1);
    ASSERT_TRUE(AudioPlayer::MusicSource);
    AudioSource* music = AudioPlayer::MusicSource.get();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip->name(), "BGMHub");
    EXPECT_EQ(music->clip->channels(), 1);
    EXPECT_FALSE(MusicRenderer::Of(game.world()).busy());
    EXPECT_FALSE(game.log().Contains("[audio]", LogLevel::Error));
}

}  // namespace
