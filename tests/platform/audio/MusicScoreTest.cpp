/*
 * Checks the music path from score text to a playable loop: JSON becomes a score, the score
 * unfolds into timed key events, and a sound font synth turns those into a stereo clip of exact
 * length. The loop limiter and the WAV reader and writer are also tested on their own. The
 * renderer tests run the path in the background with a cache folder, wait for the work, then step
 * the world once, because the end of a frame delivers the clip to the library. Several tests share
 * one small score, so its tempo, bar counts and exact text are tied to the expected numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/LoopLimiter.h"
#include "platform/audio/MusicRenderer.h"
#include "platform/audio/ScoreJson.h"
#include "platform/audio/SoundFontSynth.h"
#include "platform/audio/WavFile.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "tests/ScratchFolder.h"

namespace {

// Counts frames, not samples: a stereo clip stores two samples per frame, so index kRate in its
// sample vector lies half a second in, not one second.
constexpr int kRate = 48000;

// Two sections of one bar at 120 bpm (2 s each): drums on a grid, a bass line moved up a fourth in the
// second, and a chord struck on the last beat that rings past the loop's end.
constexpr const char* kSmallScore = R"({
  "name": "Small", "tempo": 120, "beatsPerBar": 4, "gain": 1.5, "tail": 3,
  "channels": [{"name": "drums", "drums": true}, {"name": "bass", "program": 33},
               {"name": "pad", "program": 89, "reverb": 100}],
  "patterns": [
    {"name": "beat", "channel": "drums", "grid": {"kick": "x...x...x...x...", "snare": "....X-......o..."}},
    {"name": "line", "channel": "bass", "notes": ["0 A1 1", "1 C2 0.5 80", "2 E2+A2 2 127"]},
    {"name": "ring", "channel": "pad", "notes": ["3 A3+C4+E4 4 110"]}],
  "sections": [
    {"name": "A", "bars": 1, "play": ["beat", "line"]},
    {"name": "B", "bars": 1, "play": ["beat", "ring"], "parts": [{"pattern": "line", "transpose": 5}]}],
  "form": ["A", "B"]
})";

// Parses a score that is expected to be good. Parse errors become test failures, and an empty
// score is returned instead of an empty optional, so the caller can carry on without a check.
MusicScore Parsed(const std::string& text = kSmallScore) {
    std::vector<DataError> errors;
    std::optional<MusicScore> score = ScoreJson::Parse(text, "small.json", errors);
    for (const DataError& e : errors)
        ADD_FAILURE() << e.Text();
    return score.value_or(MusicScore{});
}

// Root mean square of the samples in [from, to). The bounds count single samples, so a stereo
// range covers half as many frames; an empty range gives 0 instead of dividing by zero.
double Rms(const AudioClip& clip, size_t from = 0, size_t to = SIZE_MAX) {
    double energy = 0.0;
    // Clamping lets the SIZE_MAX default stand for the whole clip.
    to = std::min(to, clip.samples().size());
    for (size_t i = from; i < to; ++i)
        energy += static_cast<double>(clip.samples()[i]) * clip.samples()[i];
    return to > from ? std::sqrt(energy / static_cast<double>(to - from)) : 0.0;
}

// Largest magnitude over both channels together; 0 for a clip without samples.
float Peak(const AudioClip& clip) {
    float peak = 0.0f;
    for (float s : clip.samples())
        peak = std::max(peak, std::fabs(s));
    return peak;
}

// Unfolds the small score and compares the events with times worked out by hand. Beats run on
// through the whole form, so section B begins at beat 4.
TEST(MusicScore, GridsNotesPartsAndFormBecomeTimedKeys) {
    const MusicScore score = Parsed();
    EXPECT_EQ(score.Bars(), 2);
    EXPECT_DOUBLE_EQ(score.LoopSeconds(), 4.0);
    // Starts are in beats while LoopSeconds is in seconds: B starts at beat 4, which is 2 s in at
    // 120 bpm. The two values of 4.0 are equal by chance.
    EXPECT_EQ(score.SectionStarts(), (std::vector<double>{0.0, 4.0}));
    const std::vector<ScoreEvent> events = score.Events();
    // Collects the presses of one channel as beat and key, over a half-open beat range so that a
    // note on a section's border counts once. An event with velocity 0 is a release and is left
    // out.
    auto downs = [&](int channel, double from, double to) {
        std::vector<std::pair<double, int>> out;
        for (const ScoreEvent& e : events)
            if (e.channel == channel && e.velocity > 0 && e.beat >= from && e.beat < to)
                out.push_back({e.beat, e.key});
        return out;
    };
    // Grid: four kicks (36) and two snares (38) a bar; the '-' held the accented snare a step longer.
    EXPECT_EQ(downs(0, 0, 4).size(), 6u);
    // Events come in time order, so the first one with key 38 is the press of the accented snare:
    // step 4 of 16, at beat 1.
    auto snare = std::find_if(events.begin(), events.end(), [](const ScoreEvent& e) { return e.key == 38; });
    ASSERT_NE(snare, events.end());
    EXPECT_EQ(snare->velocity, 120);
    // Looks for the release after the press. The 'X' and its '-' cover two steps of a quarter beat
    // each, hence 0.5.
    auto snareUp = std::find_if(snare + 1, events.end(),
                                [](const ScoreEvent& e) { return e.key == 38 && e.velocity == 0; });
    EXPECT_DOUBLE_EQ(snareUp->beat - snare->beat, 0.5);
    // Bass: A1 C2 then the chord E2+A2; in section B all a fourth higher.
    EXPECT_EQ(downs(1, 0, 4), (std::vector<std::pair<double, int>>{{0, 33}, {1, 36}, {2, 40}, {2, 45}}));
    // Transposing by 5 semitones turns 33, 36, 40, 45 into 38, 41, 45, 50, and the section's start
    // adds 4 to the beats.
    EXPECT_EQ(downs(1, 4, 8), (std::vector<std::pair<double, int>>{{4, 38}, {5, 41}, {6, 45}, {6, 50}}));
    // The pad's chord starts on the last beat and is let go past the loop's end (the tail plays it out).
    EXPECT_EQ(downs(2, 0, 8).size(), 3u);
    // Section B starts at beat 4, the chord at its beat 3, and it lasts 4 beats: 4 + 3 + 4 = 11,
    // while the loop ends at beat 8. The release must not be clipped to 8.
    EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                            [](const ScoreEvent& e) { return e.channel == 2 && e.beat == 11.0; }));
    EXPECT_TRUE(std::is_sorted(events.begin(), events.end(),
                               [](const ScoreEvent& a, const ScoreEvent& b) { return a.beat < b.beat; }));
}

// Replaces parts of a parsed score by hand to place one pattern inside a longer section and to
// vary its velocities.
TEST(MusicScore, PartsRepeatTheirPatternCutAtTheirEndAndHumanizeStaysInItsRange) {
    MusicScore score = Parsed();
    score.sections[0].bars = 3;
    score.patterns[0].notes = {{0.0f, 0.25f, {36}, 100}, {2.0f, 0.25f, {36}, 100}};
    score.sections[0].parts = {{.pattern = 0, .from = 1, .bars = 1}};  // bar 2 of 3 only
    // The form holds section indices; leaving out index 1 keeps section B's events from joining
    // the list.
    score.form = {0};
    score.humanize = 10;
    std::vector<double> beats;
    for (const ScoreEvent& e : score.Events()) {
        // Releases carry velocity 0, which would fail the range check below.
        if (e.velocity == 0) continue;
        beats.push_back(e.beat);
        EXPECT_GE(e.velocity, 90);
        EXPECT_LE(e.velocity, 110);
    }
    // The part starts one bar in, so the notes at 0 and 2 land on 4 and 6. It lasts a single bar,
    // so nothing sounds in bar 3.
    EXPECT_EQ(beats, (std::vector<double>{4.0, 6.0}));
    EXPECT_EQ(score.Events().size(), score.Events().size()) << "the same jitter every time";
    // Two separate calls must agree velocity by velocity; otherwise the same score would render
    // differently from one run to the next.
    const std::vector<ScoreEvent> a = score.Events(), b = score.Events();
    for (size_t k = 0; k < a.size(); ++k)
        EXPECT_EQ(a[k].velocity, b[k].velocity);
}

// Breaks the good score in one place at a time and expects no score, plus a first error that names
// the file, the score and the field.
TEST(MusicScore, FaultsNameTheFieldAndRefuseTheScore) {
    // The first string must occur in kSmallScore and is swapped for the second; the third is only
    // a part of the expected error text.
    struct Case {
        std::string from, to, message;
    };
    // Field indices count from 0 but grid steps from 1, so the '-' at index 6 is reported as step
    // 7. In the last case 200 bars plus section B's one make 201 bars of 2 s, which is 402 s.
    const Case cases[] = {
        {R"("program": 33)", R"("program": 200)", R"(field "channels[1].program": value 200 must be)"},
        {R"("channel": "bass")", R"("channel": "basss")",
         R"(field "patterns[1].channel": no channel named "basss")"},
        {R"("0 A1 1")", R"("0 H1 1")", R"(field "patterns[1].notes[0]": unknown key "H1")"},
        {R"("0 A1 1")", R"("4 A1 1")",
         R"(field "patterns[1].notes[0]": beat "4" must be a number in [0, 4))"},
        {R"("1 C2 0.5 80")", R"("1 C2 0.5 300")", R"(velocity "300" must be 1..127)"},
        {R"("1 C2 0.5 80")", R"("1 C2")", R"(expected "beat key length [velocity]")"},
        {R"("kick": "x...x...x...x...")", R"("kick": "x...x...x...")",
         R"(field "patterns[0].grid.kick": has 12 steps, the pattern needs 16)"},
        {R"("kick": "x...x...x...x...")", R"("kik": "x...x...x...x...")", R"(unknown key "kik")"},
        {R"("snare": "....X-......o...")", R"("snare": "....X-.?....o...")", R"(step 8: unknown mark '?')"},
        {R"("snare": "....X-......o...")", R"("snare": "....X.-.....o...")", R"(step 7: '-' holds no note)"},
        {R"("play": ["beat", "line"])", R"("play": ["beat", "lines"])",
         R"(field "sections[0].play[1]": no pattern named "lines")"},
        {R"("form": ["A", "B"])", R"("form": ["A", "C"])", R"(field "form[1]": no section named "C")"},
        {R"("tempo": 120)", R"("tempo": 120, "tmpo": 1)", R"(field "tmpo": unknown field)"},
        {R"("bars": 1, "play": ["beat", "line"])", R"("bars": 200, "play": ["beat", "line"])",
         R"(field "form": the loop lasts 402 s, more than 300 s)"},
    };
    for (const Case& c : cases) {
        std::string text = kSmallScore;
        // Only the first match is replaced, so a search text that occurs twice must mean its first
        // place.
        const size_t at = text.find(c.from);
        // Stops here if kSmallScore was edited and no longer holds the text; the case would
        // otherwise parse an unbroken score.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        std::vector<DataError> errors;
        EXPECT_FALSE(ScoreJson::Parse(text, "small.json", errors)) << c.to;
        ASSERT_FALSE(errors.empty()) << c.to;
        EXPECT_NE(errors.front().Text().find(c.message), std::string::npos) << errors.front().Text();
        EXPECT_NE(errors.front().Text().find("small.json: Small"), std::string::npos)
            << errors.front().Text();
    }
    std::vector<DataError> errors;
    // Text that is not JSON at all gives exactly one error, with no field errors following from
    // it.
    EXPECT_FALSE(ScoreJson::Parse("{\"name\": ", "broken.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].Text().find("malformed JSON"), std::string::npos);
}

// Renders with the default sound font, so that font must be installed for the test to pass.
TEST(SoundFontSynth, RendersASeamlessStereoLoopUnderTheCeiling) {
    const MusicScore score = Parsed();
    SoundFontSynth::Result r = SoundFontSynth::Render(score, SoundFontSynth::kDefaultSoundFont, kRate);
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_EQ(r.clip->channels(), 2);
    // Two bars of 2 s make 192000 frames; the chord's ring past the end must not lengthen the
    // clip.
    EXPECT_EQ(r.clip->frames(), 4 * kRate) << "exactly the form's bars";
    EXPECT_EQ(r.clip->name(), "Small");
    EXPECT_GT(Rms(*r.clip), 0.01) << "audible";
    EXPECT_LE(Peak(*r.clip), 0.8f + 1e-6f) << "held under the music ceiling";
    // A chord struck on the last beat of a one-bar loop rings on past the end: wrapped from the tail, it is
    // heard at the loop's start, so the start carries on from the end.
    MusicScore ring;
    ring.name = "Ring";
    ring.tailSeconds = 3.0f;
    ring.channels = {{.name = "pad", .program = 89, .reverb = 100}};
    // The only note starts at beat 3 of the 2 s bar, at 1.5 s. The first 1.5 s hold no note of
    // their own, so sound found there must come from the wrapped tail.
    ring.patterns = {{.name = "ring", .channel = 0, .bars = 1, .notes = {{3.0f, 1.0f, {57, 60, 64}, 110}}}};
    ring.sections = {{.name = "A", .bars = 1, .parts = {{.pattern = 0}}}};
    ring.form = {0};
    SoundFontSynth::Result rung = SoundFontSynth::Render(ring, SoundFontSynth::kDefaultSoundFont, kRate);
    ASSERT_TRUE(rung.clip) << rung.error;
    ASSERT_EQ(rung.clip->frames(), 2 * kRate);
    // 2 * kRate / 5 is 19200 samples, which is 9600 stereo frames or the first 0.2 s.
    const double start = Rms(*rung.clip, 0, 2 * kRate / 5);
    EXPECT_GT(start, 1e-3) << "the tail wrapped to the start";
    // The same score without a tail is the control: it shows that the sound at the start came from
    // the wrap and not from the note itself.
    ring.tailSeconds = 0.0f;
    SoundFontSynth::Result cut = SoundFontSynth::Render(ring, SoundFontSynth::kDefaultSoundFont, kRate);
    ASSERT_TRUE(cut.clip) << cut.error;
    EXPECT_LT(Rms(*cut.clip, 0, 2 * kRate / 5), 1e-5) << "without a tail the start is silent";

    // A font that can't be found gives no clip and a reason in the result, which the renderer test
    // below finds again in its log line.
    SoundFontSynth::Result none = SoundFontSynth::Render(score, "/nonexistent/font.sf2", kRate);
    EXPECT_FALSE(none.clip);
    EXPECT_EQ(none.error, "no sound font at /nonexistent/font.sf2");
}

// Runs the limiter on one second of stereo samples, which it changes in place, and checks the gain
// curve through the constant 0.3 level.
TEST(LoopLimiter, KeepsEveryFrameUnderTheCeilingGlidesAndLeavesQuietLoopsAlone) {
    // A loud click at the very end of a quiet loop: the gain must already be down at the loop's start
    // too, since that is where the click's release carries on.
    std::vector<float> quiet(2 * kRate, 0.3f);
    std::vector<float> loud = quiet;
    // The last two samples are the left and right of the final frame.
    loud[loud.size() - 2] = 2.0f;
    loud[loud.size() - 1] = -1.5f;
    // The return value is the lowest gain used; 1 means the loop was already under the ceiling,
    // and its samples must then stay exactly as they were.
    EXPECT_EQ(LoopLimiter::Process(quiet, 2, kRate, 0.8f), 1.0f);
    EXPECT_EQ(quiet.front(), 0.3f);
    const float lowest = LoopLimiter::Process(loud, 2, kRate, 0.8f);
    // The louder side decides: 0.8 / 2.0 = 0.4. The other side's 1.5 alone would have needed only
    // about 0.53.
    EXPECT_NEAR(lowest, 0.4f, 1e-6f);
    for (float s : loud)
        ASSERT_LE(std::fabs(s), 0.8f + 1e-6f);
    EXPECT_LT(loud[0], 0.3f) << "the release wraps across the seam";
    // Index kRate is frame 24000, half a second after the seam. A level of 0.29 out of 0.3 means
    // the gain is back above 0.96.
    EXPECT_GT(loud[kRate], 0.29f) << "half a second on the gain is nearly back";
    EXPECT_GT(loud[kRate], loud[0]);
    // The glide down: 5 ms before the click the gain is near 1, falling steadily.
    const size_t click = loud.size() / 2 - 1;
    // Indices are doubled to reach the left sample of a frame. At 48 kHz, 240 frames before the
    // click is 5 ms, 120 is 2.5 ms and 10 is about 0.2 ms.
    EXPECT_GT(loud[2 * (click - 240)], 0.29f);
    EXPECT_LT(loud[2 * (click - 10)], loud[2 * (click - 120)]);
}

// Gives every test its own empty cache folder, so that a file left by another run can't be taken
// for a cache hit.
class MusicRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "brawnix-music-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, so it needs the string's
        // own writable buffer, and the path is taken from it afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        cache = pattern;
    }
    void TearDown() override {
        // With an error code remove_all reports trouble here instead of throwing out of the
        // teardown.
        std::error_code ec;
        std::filesystem::remove_all(cache, ec);
    }
    // Starts one job, waits for it and steps the world so that its outcome is delivered.
    MusicRenderer::Outcome RenderOnce(World& world, const MusicJob& job) {
        MusicRenderer& renderer = MusicRenderer::Of(world);
        // Outcomes pile up over the renderer's life, so the new one sits at the old count. If
        // nothing was delivered, at() throws instead of returning an earlier outcome.
        const size_t before = renderer.outcomes().size();
        renderer.Start({job}, {SoundFontSynth::kDefaultSoundFont, cache, kRate});
        renderer.Wait();
        world.Step(1.0f / 60.0f);  // the end of a frame delivers it
        return renderer.outcomes().at(before);
    }
    // Directory order is unspecified, so callers compare only against a list of one name or check
    // for an empty folder.
    std::vector<std::string> CacheFiles() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(cache))
            names.push_back(e.path().filename().string());
        return names;
    }
    std::filesystem::path cache;
};

// Follows one cache folder through a first render, a hit, a changed score and a damaged file. The
// steps build on each other, so their order matters.
TEST_F(MusicRendererTest, RendersOffThreadIntoTheLibraryAndReusesTheCacheUntilTheScoreChanges) {
    World world;
    ClipLibrary& library = AudioSystem::Of(world).clips();
    library.Add(std::make_shared<AudioClip>("Small", kRate, std::vector<float>(100, 0.1f)));  // the stand-in
    // The revision is read after the first clip is added, so the later increase can only come from
    // its replacement.
    const int revision = library.revision();
    Log::Capture log;
    const MusicJob job{Parsed(), kSmallScore};

    MusicRenderer::Outcome first = RenderOnce(world, job);
    ASSERT_TRUE(first.clip) << first.error;
    EXPECT_FALSE(first.fromCache);
    EXPECT_EQ(library.Find("Small"), first.clip) << "the stand-in is replaced";
    EXPECT_GT(library.revision(), revision);
    EXPECT_TRUE(log.Contains("[audio] music \"Small\" ready: a 4.0 s loop rendered"));
    const std::string name = MusicRenderer::CacheName(job, SoundFontSynth::kDefaultSoundFont, kRate);
    EXPECT_EQ(CacheFiles(), std::vector<std::string>{name});

    MusicRenderer::Outcome again = RenderOnce(world, job);
    ASSERT_TRUE(again.clip);
    EXPECT_TRUE(again.fromCache);
    ASSERT_EQ(again.clip->samples().size(), first.clip->samples().size());
    // The cached clip went through 16-bit samples, so values may differ by one step, 1/32767.
    // Checking every 997th sample keeps the loop short and touches both channels, as 997 is odd.
    for (size_t i = 0; i < first.clip->samples().size(); i += 997)
        ASSERT_NEAR(again.clip->samples()[i], first.clip->samples()[i], 1.0f / 32767.0f) << i;

    // A changed score renders anew under a new name; the stale file goes.
    MusicJob changed = job;
    // A trailing space leaves the music the same but changes the text, and the cache name depends
    // on the text.
    changed.text += " ";
    MusicRenderer::Outcome fresh = RenderOnce(world, changed);
    EXPECT_FALSE(fresh.fromCache);
    const std::string newName = MusicRenderer::CacheName(changed, SoundFontSynth::kDefaultSoundFont, kRate);
    EXPECT_NE(newName, name);
    EXPECT_EQ(CacheFiles(), std::vector<std::string>{newName});

    // A damaged cache file is rendered again and mended, with a warning.
    std::ofstream(cache / newName, std::ios::binary | std::ios::trunc) << "RIFF....WAVE";
    // The text is unchanged, so the cache name is too: the renderer finds the file, can't read it,
    // and must fall back to rendering.
    MusicRenderer::Outcome mended = RenderOnce(world, changed);
    ASSERT_TRUE(mended.clip);
    EXPECT_FALSE(mended.fromCache);
    EXPECT_TRUE(log.Contains("[audio] music cache: " + (cache / newName).string() +
                             ": not a WAV file; rendered again"));
    // Reading the file back proves that the damaged one was overwritten, not just skipped.
    std::string why;
    EXPECT_TRUE(WavFile::Read(cache / newName, "x", why)) << why;
}

// Points the renderer at a font that doesn't exist and checks that the failure leaves the library
// and the cache untouched.
TEST_F(MusicRendererTest, AFailedRenderKeepsTheStandInAndSaysWhy) {
    World world;
    ClipLibrary& library = AudioSystem::Of(world).clips();
    ClipRef standIn = std::make_shared<AudioClip>("Small", kRate, std::vector<float>(100, 0.1f));
    library.Add(standIn);
    Log::Capture log;
    MusicRenderer& renderer = MusicRenderer::Of(world);
    renderer.Start({{Parsed(), kSmallScore}}, {"/nonexistent/font.sf2", cache, kRate});
    renderer.Wait();
    world.Step(1.0f / 60.0f);
    // Compares pointers: the very same clip must still be there, not an equal copy.
    EXPECT_EQ(library.Find("Small"), standIn);
    EXPECT_TRUE(
        log.Contains("[audio] music \"Small\" could not be rendered (no sound font at "
                     "/nonexistent/font.sf2); its synthesised "
                     "stand-in plays"));
    EXPECT_TRUE(CacheFiles().empty());
}

// Sends the same six samples through a file as six mono frames and then as three stereo frames.
TEST(WavFile, WritesAndReadsBackMonoAndStereo) {
    const ScratchFolder scratch("brawnix-wav");
    const std::filesystem::path path = scratch.path / "test.wav";
    for (int channels : {1, 2}) {
        std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f};
        AudioClip clip("c", 22050, samples, channels);
        std::string error;
        ASSERT_TRUE(WavFile::Write(path, clip, error)) << error;
        // A 44 byte header plus two bytes per sample: 56 bytes for either layout.
        EXPECT_EQ(std::filesystem::file_size(path), 44u + 2u * samples.size());
        ClipRef back = WavFile::Read(path, "back", error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->channels(), channels);
        EXPECT_EQ(back->sampleRate(), 22050);
        EXPECT_EQ(back->name(), "back");
        ASSERT_EQ(back->samples().size(), samples.size());
        // 0.5 has no exact 16-bit value, so a small error is allowed; full scale must come back
        // exactly.
        EXPECT_NEAR(back->samples()[1], 0.5f, 1e-4f);
        EXPECT_EQ(back->samples()[5], 1.0f) << "clamped on the way out";
    }
    std::filesystem::remove(path);
}

}  // namespace
