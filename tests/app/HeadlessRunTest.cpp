#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>

#include "core/GameClock.h"
#include "core/SavedKeys.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/SaveFolder.h"

namespace {

struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string p = (std::filesystem::temp_directory_path() / "brawnix-app-XXXXXX").string();
        path = mkdtemp(p.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

// Exit status and everything the game wrote.
std::pair<int, std::string> RunGameOutput(const std::string& args) {
    std::string command = std::string(BRAWNIX_GAME_EXE) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, {}};
    std::string output;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    return {WEXITSTATUS(pclose(pipe)), output};
}

int RunGame(const std::string& args) {
    std::string command = std::string(BRAWNIX_GAME_EXE) + " " + args + " 2>/dev/null";
    return WEXITSTATUS(std::system(command.c_str()));
}

TEST(HeadlessRun, TwelveSecondsOnAFreshFolderSaveTheDayAndThePlayedSeconds) {
    TempFolder dir;
    ASSERT_EQ(RunGame("--headless --seed 3 --frames 720 --data-dir " + dir.path.string()), 0);
    PreferenceStore saved(SaveFolder::PrefsFile(dir.path));
    EXPECT_EQ(saved.GetInt(SavedKeys::LastDayPlayed, -1), GameClock::Now().day);
    // 720 frames are 12 s; the first 5 s are the loading screen, the tick starts 1 s into the game.
    EXPECT_NEAR(saved.GetInt(SavedKeys::TimePlayedInADay, -1), 6, 1);
}

TEST(HeadlessRun, BadFlagsAreRefusedWithUsage) {
    for (const char* args : {"--frames", "--frames -3", "--window 10x10", "--seed abc", "--bogus"})
        EXPECT_EQ(RunGame(args), 2) << args;
    EXPECT_EQ(RunGame("--help"), 0);
}

TEST(HeadlessRun, StartGoesToAKnownSituationAndRefusesAnUnknownOneWithTheKnownNames) {
    TempFolder dir;
    auto [status, output] =
        RunGameOutput("--headless --frames 10 --start nowhere --data-dir " + dir.path.string());
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find("unknown start situation 'nowhere'"), std::string::npos) << output;
    EXPECT_NE(output.find("hub"), std::string::npos) << output;
    EXPECT_EQ(RunGame("--start"), 2) << "the flag needs a value";
    EXPECT_EQ(RunGame("--headless --frames 400 --start hub --data-dir " + dir.path.string()), 0);
}

TEST(HeadlessRun, ADamagedSaveFileStillStartsAndKeepsTheLastGoodCopy) {
    TempFolder dir;
    ASSERT_EQ(RunGame("--headless --frames 720 --data-dir " + dir.path.string()), 0);
    std::filesystem::resize_file(SaveFolder::PrefsFile(dir.path), 7);
    EXPECT_EQ(RunGame("--headless --frames 60 --data-dir " + dir.path.string()), 0);
    PreferenceStore saved(SaveFolder::PrefsFile(dir.path));
    EXPECT_EQ(saved.GetInt(SavedKeys::LastDayPlayed, -1), GameClock::Now().day)
        << "restored from the good copy";
}

}  // namespace
