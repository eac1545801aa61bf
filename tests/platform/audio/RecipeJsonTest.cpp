/*
 * Checks how sound and music recipes are read from JSON, written back, and loaded into a clip
 * library. Parsing gathers recipes and errors side by side in one set, and the library adds the
 * good recipes while it logs the faults under the name of their source. Rendering appears only as
 * a final comparison, to show that a recipe still sounds the same after a round trip. The error
 * tests match part of the first error's text, so both the wording and the order in which faults
 * are found matter here.
 */
#include <gtest/gtest.h>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/RecipeJson.h"
#include "platform/audio/Synthesizer.h"
#include "platform/runtime/Log.h"

namespace {

// Covers the optional parts of the format: a sweep, both filters, a noise layer without a colour,
// a chord that mixes note names with a plain number in Hz, and a note with no pitch.
constexpr const char* kFile = R"({
  "sounds": [
    {"name": "Punch", "gain": 0.8, "seed": 7, "layers": [
      {"type": "tone", "wave": "sine", "sweep": {"from": 180, "to": 50, "curve": "exponential"},
       "envelope": {"attack": 0.002, "decay": 0.08, "sustain": 0, "hold": 0, "release": 0.05}},
      {"type": "noise", "noise": "pink", "lowPass": {"cutoff": 3000, "cutoffEnd": 400}, "gain": 0.5},
      {"type": "noise", "highPass": {"cutoff": 2500}, "gain": 0.3}]}
  ],
  "music": [
    {"name": "BGM", "tempo": 112, "beatsPerBar": 4, "bars": 4, "tracks": [
      {"name": "bass", "gain": 0.5, "layers": [{"type": "tone", "wave": "triangle"}],
       "notes": [{"beat": 0, "length": 1, "pitch": "C2"}, {"beat": 2, "chord": ["C4", "E4", 392.0]},
                 {"beat": 3, "length": 0.25}]}]}
  ]
})";

// Spot-checks the parsed values, then writes the set out, reads it again and compares the two in
// full.
TEST(RecipeJson, ReadsSoundsAndMusicAndSurvivesAWriteAndARead) {
    RecipeSet set = RecipeJson::Parse(kFile);
    ASSERT_TRUE(set.errors.empty()) << set.errors.front().Text();
    ASSERT_EQ(set.sounds.size(), 1u);
    ASSERT_EQ(set.music.size(), 1u);
    const SoundRecipe& punch = set.sounds[0];
    EXPECT_EQ(punch.seed, 7u);
    ASSERT_EQ(punch.layers.size(), 3u);
    // The filters are optional, so their presence is asserted before they are dereferenced.
    ASSERT_TRUE(punch.layers[2].highPass);
    EXPECT_FLOAT_EQ(punch.layers[2].highPass->cutoff, 2500.0f);
    ASSERT_TRUE(punch.layers[0].sweep);
    EXPECT_EQ(punch.layers[0].sweep->curve, SweepCurve::Exponential);
    EXPECT_EQ(punch.layers[1].noise, NoiseColor::Pink);
    const MusicTrack& bass = set.music[0].tracks[0];
    ASSERT_EQ(bass.notes.size(), 3u);
    // Note names and plain numbers end up in the same list of frequencies: "C4", "E4" and 392.0
    // give three entries.
    EXPECT_EQ(bass.notes[1].frequencies.size(), 3u);
    // A note without pitch or chord is valid and has no frequencies; it must not be refused or
    // given a default one.
    EXPECT_TRUE(bass.notes[2].frequencies.empty());

    // A field that Write left out or rounded would show up as a difference between the two sets.
    RecipeSet again = RecipeJson::Parse(RecipeJson::Write(set));
    ASSERT_TRUE(again.errors.empty()) << again.errors.front().Text();
    EXPECT_EQ(again.sounds, set.sounds);
    EXPECT_EQ(again.music, set.music);
    // Equal samples also need the same seed, since two of the three layers are noise.
    EXPECT_EQ(Synthesizer::Render(again.sounds[0])->samples(), Synthesizer::Render(punch)->samples());
}

// Feeds one faulty recipe at a time and matches the start of the first error. A recipe is named by
// its name, or by its row where the name is missing.
TEST(RecipeJson, EveryFaultNamesTheRecipeAndTheField) {
    struct Case {
        const char* text;
        const char* expected;  // part of the error text
    };
    // Two cases differ only in size: 1e400 doesn't fit a double and fails as a number, while 1e300
    // fits a double but not the float field. The last text is 12 characters long, so its error
    // stands at column 13, just past the end.
    const Case cases[] = {
        {R"({"sounds": [{"name": "Hey", "layers": [{"type": "tone", "wave": "sqare"}]}]})",
         "Hey: field \"layers[0].wave\": unknown value \"sqare\""},
        {R"({"sounds": [{"name": "Hey", "layers": [{"type": "tone", "frequncy": 3}]}]})",
         "Hey: field \"layers[0].frequncy\": unknown field"},
        {R"({"sounds": [{"name": "Hey", "layers": [{"type": "noise", "frequency": 3}]}]})",
         "Hey: field \"layers[0].frequency\": applies to tone layers only"},
        {R"({"sounds": [{"name": "Hey", "layers": [{"wave": "sine"}]}]})",
         "Hey: field \"layers[0].type\": missing"},
        {R"({"sounds": [{"name": "Hey", "layers": [{"type": "tone", "envelope": {"attack": "fast"}}]}]})",
         "Hey: field \"layers[0].envelope.attack\": expected a number, found a string"},
        {R"({"sounds": [{"name": "Hey", "layers": [{"type": "tone", "envelope": {"hold": 40}}]}]})",
         "Hey: field \"layers[0].envelope.hold\": must be within"},
        {R"({"sounds": [{"name": "Hey", "layers": []}]})",
         "Hey: field \"layers\": must hold at least one layer"},
        {R"({"sounds": [{"layers": []}]})", "sounds row 0: field \"name\": missing"},
        {R"({"music": [{"name": "BGM", "tracks": [{"layers": [{"type": "tone"}], "notes": [{"beat": 1, "pitch": "H2"}]}]}]})",
         "BGM: field \"tracks[0].notes[0].pitch\": unknown note \"H2\""},
        {R"({"music": [{"name": "BGM", "bars": 1, "tracks": [{"layers": [{"type": "tone"}], "notes": [{"beat": 4}]}]}]})",
         "BGM: field \"tracks[0].notes[0].beat\": must lie inside the loop"},
        {R"({"sounds": [{"name": "Hey", "gain": 1e400}]})",
         "sounds row 0: field \"gain\": number 1e400 is out of range"},
        {R"({"sounds": [{"name": "Hey", "gain": 1e300}]})",
         "Hey: field \"gain\": value 1e+300 is too large for a float"},
        {R"({"sound": []})", "field \"sound\": unknown field"},
        {R"({"sounds": [)", "line 1, column 13: malformed JSON"},
    };
    for (const Case& c : cases) {
        RecipeSet set = RecipeJson::Parse(c.text);
        // The checks below call front(), so an empty list has to end the test here.
        ASSERT_FALSE(set.errors.empty()) << c.text;
        EXPECT_NE(set.errors.front().Text().find(c.expected), std::string::npos)
            << c.text << "\n  gave: " << set.errors.front().Text();
        // The text's only recipe is faulty, so nothing at all may come through, not even with
        // default values in place of the bad field.
        EXPECT_TRUE(set.sounds.empty() && set.music.empty()) << c.text;
    }
}

// Loads three recipes of which one can be used, then a file that isn't there.
TEST(ClipLibrary, LoadKeepsGoodRecipesNextToBadOnesAndLogsTheSource) {
    Log::Capture log;
    ClipLibrary lib;
    RecipeLoadResult r = lib.LoadRecipes(R"({"sounds": [
        {"name": "Good", "layers": [{"type": "tone"}]},
        {"name": "Bad", "gain": -1, "layers": [{"type": "tone"}]},
        {"name": "Good", "layers": [{"type": "noise"}]}]})",
                                         "sounds.json");
    EXPECT_EQ(r.added, 1);
    // One error for the negative gain and one for the second "Good". The repeated name costs only
    // the later recipe, so the first stays in the library.
    EXPECT_EQ(r.errors.size(), 2u);
    EXPECT_TRUE(lib.Contains("Good"));
    EXPECT_FALSE(lib.Contains("Bad"));
    EXPECT_TRUE(log.Contains("[audio] sounds.json: Bad: field \"gain\": must be within", LogLevel::Error));
    EXPECT_TRUE(log.Contains("[audio] sounds.json: Good: field \"name\": defined twice", LogLevel::Error));

    // A file that can't be opened adds nothing and is logged under its path; it doesn't throw.
    RecipeLoadResult missing = lib.LoadFile("/nonexistent/sounds.json");
    EXPECT_EQ(missing.added, 0);
    EXPECT_TRUE(log.Contains("[audio] /nonexistent/sounds.json: cannot open"));
}

}  // namespace
