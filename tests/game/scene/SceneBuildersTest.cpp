// The game scene is built by the registered builders in order of their step, each seeing the parts the
// earlier steps made.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/SceneBuilders.h"
#include "tests/harness/GameHarness.h"

namespace {

// What a recording builder found when it ran: its own name and which scene parts already existed
// at that moment.
struct Seen {
    std::string name;
    bool hub, ui, hero;
};

// The builder keeps a reference to `seen`, so the vector must outlive the registration. The name
// is copied into it.
SceneBuilders::Builder Recorder(std::vector<Seen>& seen, std::string name, int step) {
    return {name, step, [&seen, name](GameSceneParts& parts) {
                seen.push_back({name, parts.hub != nullptr, parts.ui != nullptr, parts.hero != nullptr});
            }};
}

TEST(SceneBuilders, TestBuildersRunAtTheirStepsInNameOrderAndLeaveWithTheirRegistration) {
    std::vector<Seen> seen;
    {
        // Registered out of order on purpose: the order is the step, then the name.
        SceneBuilders::Registration late(Recorder(seen, "z-after-hero", SceneStep::Systems));
        SceneBuilders::Registration sameStepFirst(Recorder(seen, "a-after-hero", SceneStep::Systems));
        // One past the Frame step places it after "frame" and before "hub".
        SceneBuilders::Registration early(Recorder(seen, "before-hub", SceneStep::Frame + 1));
        std::vector<std::string> names = SceneBuilders::Names();
        // Gives a name's place in the list, or the list's length when the name is absent.
        auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
        EXPECT_LT(at("frame"), at("before-hub"));
        EXPECT_LT(at("before-hub"), at("hub"));
        EXPECT_LT(at("hero"), at("a-after-hero"));
        EXPECT_LT(at("a-after-hero"), at("z-after-hero"));
        EXPECT_LT(at("z-after-hero"), at("settings"));

        // The game is started inside this block because the three registrations last until its
        // closing brace.
        GameHarness game;
        game.Step(5.5f);
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen[0].name, "before-hub");
        // The hub part is set before the builder named "hub" has run, so a builder at this step
        // can already use it.
        EXPECT_TRUE(seen[0].hub);
        EXPECT_FALSE(seen[0].ui) << "the interface registry comes with the hub step";
        for (int k : {1, 2}) {
            EXPECT_TRUE(seen[k].ui && seen[k].hero) << seen[k].name;
        }
        EXPECT_EQ(seen[1].name, "a-after-hero");
        EXPECT_EQ(seen[2].name, "z-after-hero");
    }
    // The registrations have ended by now, so a second game must leave the emptied list empty.
    seen.clear();
    GameHarness again;
    again.Step(5.5f);
    EXPECT_TRUE(seen.empty()) << "a builder whose registration ended no longer runs";
    const auto names = SceneBuilders::Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "before-hub"), 0);
}

TEST(SceneBuilders, ABuilderWithNothingToBuildIsRefusedWithALogLine) {
    // Capturing starts before the registration, since the refusal is logged while that object is
    // being made.
    Log::Capture log;
    // The empty braces leave the build function unset. Such a builder is kept off the list, so no
    // scene will try to call it.
    SceneBuilders::Registration empty({"empty", SceneStep::Systems, {}});
    const auto names = SceneBuilders::Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "empty"), 0);
    EXPECT_TRUE(log.Contains("[scene] builder 'empty' has nothing to build", LogLevel::Error));
}

}  // namespace
