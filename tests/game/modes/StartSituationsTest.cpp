// The --start registry: situations entered one frame after the game scene is up, names listed and
// checked before the game boots.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "core/GameManager.h"
#include "core/StartSituations.h"
#include "tests/harness/GameHarness.h"

namespace {

// A copy of what the world looked like at the moment an entry ran, kept because the tests check it
// several steps later.
struct Entered {
    std::string argument;
    std::string scene;
    bool managerUp = false;
};

// Three families of the test's own: one with arguments, one bare, one whose entry fails.
struct ProbeFamilies {
    // Declared before the registrations because their lambdas append to it through the captured
    // this. Members are destroyed in reverse order, so the families are unregistered before the
    // vector goes. The object must also stay at its address while they live.
    std::vector<Entered> entered;
    StartSituations::Registration probe{
        {"probe", "a test family with arguments",
         [] {
             return std::vector<std::string>{"a", "b"};
         },
         [this](World& w, const std::string& argument) {
             entered.push_back({argument, w.activeSceneName(), GameManager::i != nullptr});
             return true;
         }}};
    // The empty third member gives no argument list, so the family is named by "bare" alone and
    // its entry receives an empty string.
    StartSituations::Registration bare{
        {"bare", "a test family without arguments", {}, [this](World& w, const std::string& argument) {
             entered.push_back({argument, w.activeSceneName(), true});
             return true;
         }}};
    // Records nothing, so a refused entry shows up as an empty vector together with the game's
    // start error.
    StartSituations::Registration failing{
        {"failing", "a test family that cannot be entered", {}, [](World&, const std::string&) {
             return false;
         }}};
};

TEST(StartSituations, NamesJoinFamilyAndArgumentAndALaterFamilyHidesAnEarlierOneWhileItLives) {
    ProbeFamilies families;
    std::vector<std::string> names = StartSituations::Names();
    // "hub" is not one of the test's families, so it shows that the list also covers families
    // registered elsewhere.
    for (const char* name : {"probe:a", "probe:b", "bare", "failing", "hub"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    EXPECT_FALSE(StartSituations::Known("probe")) << "a family with arguments needs one";
    EXPECT_FALSE(StartSituations::Known("probe:c"));
    EXPECT_FALSE(StartSituations::Known("bare:x"));
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    {
        // The newer family replaces the whole argument list instead of adding to it: while it
        // lives, "probe:c" is known and "probe:a" is not. Leaving the block destroys it and
        // uncovers the earlier family.
        StartSituations::Registration newer{{"probe", "newer", [] { return std::vector<std::string>{"c"}; },
                                             [](World&, const std::string&) { return true; }}};
        EXPECT_TRUE(StartSituations::Known("probe:c"));
        EXPECT_FALSE(StartSituations::Known("probe:a"));
    }
    EXPECT_TRUE(StartSituations::Known("probe:a")) << "the earlier family is back";
    EXPECT_FALSE(StartSituations::Known("probe:c"));
}

TEST(StartSituations, AFamilyWithoutANameOrEntryIsRefusedWithALogLine) {
    // Opened before the registrations, so a refusal logged during their construction is counted.
    Log::Capture log;
    // The colon separates family from argument in a start name, so a family name holding one could
    // not be told apart from the pair "bad" and "name".
    StartSituations::Registration colon{
        {"bad:name", "", {}, [](World&, const std::string&) { return true; }}};
    StartSituations::Registration noEntry{{"noentry", "", {}, {}}};
    EXPECT_FALSE(StartSituations::Known("bad:name"));
    EXPECT_FALSE(StartSituations::Known("noentry"));
    EXPECT_EQ(log.Count("[start] family", LogLevel::Error), 2);
}

TEST(StartSituations, TheSituationIsEnteredOnceOneFrameAfterTheGameSceneIsUp) {
    struct Case {
        const char* start;
        std::optional<std::string> argument;  // none: the entry fails
    };
    // An empty string and no value differ here: "bare" expects a successful entry with argument
    // "", while "failing" expects an error and no entry.
    for (const Case& c : {Case{"probe:b", "b"}, Case{"bare", ""}, Case{"failing", std::nullopt}}) {
        SCOPED_TRACE(c.start);
        // Built before the game, because the start name is checked against the registered families
        // at boot.
        ProbeFamilies families;
        GameHarness game(12345, c.start);
        game.Step(4.5f);  // the loading screen lasts 5 s
        EXPECT_TRUE(families.entered.empty());
        EXPECT_TRUE(game.game().startError().empty());
        // Game time reaches 4.5 + 1.5 = 6 s, past the loading screen. The further second would
        // bring out a second entry, which the size check of 1 rules out.
        game.Step(1.5f);
        game.Step(1.0f);
        if (!c.argument) {
            EXPECT_TRUE(families.entered.empty());
            EXPECT_NE(game.game().startError().find("'failing' could not be entered"), std::string::npos);
            EXPECT_TRUE(
                game.log().Contains("[start] situation 'failing' could not be entered", LogLevel::Error));
            // Nothing was recorded for this case, so the reads of entered[0] below must be
            // skipped.
            continue;
        }
        ASSERT_EQ(families.entered.size(), 1u);
        EXPECT_EQ(families.entered[0].argument, *c.argument);
        EXPECT_EQ(families.entered[0].scene, "Game");
        EXPECT_TRUE(families.entered[0].managerUp);
        EXPECT_TRUE(game.game().startError().empty());
    }
}

TEST(StartSituations, AnUnknownNameStopsTheBootAndListsTheKnownOnes) {
    ProbeFamilies families;
    std::string pattern = (std::filesystem::temp_directory_path() / "brawnix-start-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer. From here on, pattern holds the real path.
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const std::filesystem::path folder = pattern;
    {
        GameHostOptions options;
        options.dataDir = folder;
        options.writeLogFile = false;
        options.start = "probe:zz";
        // The inner block ends the host's life before its data folder is removed.
        GameHost host(std::move(options));
        EXPECT_FALSE(host.Boot());
        EXPECT_NE(host.bootError().find("unknown start situation 'probe:zz'"), std::string::npos);
        EXPECT_NE(host.bootError().find("probe:a, probe:b"), std::string::npos) << host.bootError();
        EXPECT_NE(host.bootError().find("hub"), std::string::npos);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
