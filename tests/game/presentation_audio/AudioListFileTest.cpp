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
    std::vector<AudioItem> items = AudioListFile::Parse(R"({"items": [
        {"name": "Good", "volume": 0.5, "MinTimeBetweenCall": 0.2, "loop": true, "clip": ["Blip", "Blip"]},
        {"volume": 1},
        {"name": "Typo", "clip": ["Blipp"], "volum": 1},
        {"name": "BadVolume", "volume": "loud", "clip": ["Blip"]}
    ]})",
                                                        "list.json", clips);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].name, "Good");
    EXPECT_FLOAT_EQ(items[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(items[0].MinTimeBetweenCall, 0.2f);
    EXPECT_TRUE(items[0].loop);
    EXPECT_EQ(items[0].clip.size(), 2u);
    EXPECT_TRUE(log.Contains("[audio] list.json: items[1]: expected an object with a text \"name\""));
    EXPECT_TRUE(log.Contains("list.json: items[2] (Typo): clip: no clip named \"Blipp\""));
    EXPECT_TRUE(log.Contains("items[2] (Typo): volum: unknown field"));
    EXPECT_TRUE(items[1].clip.empty());
    EXPECT_TRUE(log.Contains("items[3] (BadVolume): volume: expected a number"));
    EXPECT_FLOAT_EQ(items[2].volume, 1.0f);
    EXPECT_EQ(items[2].clip.size(), 1u);
}

TEST(AudioListFile, UnreadableOrMalformedFilesGiveNoItems) {
    ClipLibrary clips;
    Log::Capture log;
    EXPECT_TRUE(AudioListFile::Parse("{not json", "broken.json", clips).empty());
    EXPECT_TRUE(log.Contains("[audio] broken.json: items"));
    EXPECT_TRUE(AudioListFile::Load("/nonexistent/AudioList.json", clips).empty());
    EXPECT_TRUE(log.Contains("/nonexistent/AudioList.json: cannot be read"));
}

}  // namespace
