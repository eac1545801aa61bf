/*
 * Feeds sound lists as JSON text to the parser and checks both the items that come back and the
 * lines logged for faulty rows. A clip library resolves the clip names, so a test must add its
 * clips before parsing. Log::Capture collects the messages, which name file, row and field.
 */
#include <gtest/gtest.h>

#include "content/sounds/AudioListFile.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/runtime/Log.h"

namespace {

TEST(AudioListFile, FaultsAreLoggedByFileAndItemAndTheRestIsKept) {
    ClipLibrary clips;
    SoundRecipe blip{.name = "Blip", .layers = {SoundLayer{}}};
    ASSERT_TRUE(clips.Add(blip));
    Log::Capture log;
    // Rows count from zero and the nameless row 1 gives no item, so later indexes shift by one:
    // row 2 (Typo) becomes items[1] and row 4 (Deafening) becomes items[3].
    std::vector<AudioItem> items = AudioListFile::Parse(R"({"items": [
        {"name": "Good", "volume": 0.5, "MinTimeBetweenCall": 0.2, "loop": true, "clip": ["Blip", "Blip"]},
        {"volume": 1},
        {"name": "Typo", "clip": ["Blipp"], "volum": 1},
        {"name": "BadVolume", "volume": "loud", "clip": ["Blip"]},
        {"name": "Deafening", "volume": 1e300, "clip": ["Blip"]}
    ]})",
                                                        "list.json", clips);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].name, "Good");
    EXPECT_FLOAT_EQ(items[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(items[0].MinTimeBetweenCall, 0.2f);
    EXPECT_TRUE(items[0].loop);
    // A clip named twice is kept twice.
    EXPECT_EQ(items[0].clip.size(), 2u);
    EXPECT_TRUE(log.Contains("[audio] list.json: items row 1: field \"name\": missing"));
    EXPECT_TRUE(log.Contains("list.json: items row 2 (Typo): field \"clip\": no clip named \"Blipp\""));
    EXPECT_TRUE(log.Contains("items row 2 (Typo): field \"volum\": unknown field"));
    EXPECT_TRUE(items[1].clip.empty());
    EXPECT_TRUE(log.Contains("items row 3 (BadVolume): field \"volume\": expected a number"));
    // A refused volume leaves 1.0 in place, and the row's valid clip is still taken.
    EXPECT_FLOAT_EQ(items[2].volume, 1.0f);
    EXPECT_EQ(items[2].clip.size(), 1u);
    // Beyond a float: refused, not turned into an endless volume.
    EXPECT_TRUE(
        log.Contains("items row 4 (Deafening): field \"volume\": value 1e+300 is too large for a float"));
    EXPECT_FLOAT_EQ(items[3].volume, 1.0f);
}

TEST(AudioListFile, UnreadableOrMalformedFilesGiveNoItems) {
    ClipLibrary clips;
    Log::Capture log;
    EXPECT_TRUE(AudioListFile::Parse("{not json", "broken.json", clips).empty());
    // Columns count from one, so column 3 is the "o" of "not".
    EXPECT_TRUE(log.Contains("[audio] broken.json: line 1, column 3: malformed JSON (syntax error"));
    EXPECT_TRUE(AudioListFile::Load("/nonexistent/AudioList.json", clips).empty());
    EXPECT_TRUE(log.Contains("/nonexistent/AudioList.json: cannot open"));
}

}  // namespace
