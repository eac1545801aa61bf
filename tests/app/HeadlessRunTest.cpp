/*
 * Runs the built game as a child process and judges it from outside, by its exit status, its
 * printed text and the save file it leaves. The helpers build shell commands and differ in the
 * output they keep: RunGame drops stderr, RunCapturing keeps only stderr, RunGameOutput keeps both
 * streams. Tests that need files work in a TempFolder of their own, and open the save through
 * PreferenceStore only after the game has exited. The InstalledGame tests run copies placed away
 * from the build, to check where the tables are found.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "core/GameClock.h"
#include "core/SavedKeys.h"
#include "core/data/DataController.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/SaveFolder.h"
#include "tests/platform/services/MisbehavingServer.h"

namespace {

// The day a run of the game saved: the day it started on, or the next when it ran across midnight.
bool IsDayOfTheRun(int saved, int dayBefore, int dayAfter) {
    // Tests equality rather than a range, so it does not depend on the day number growing
    // overnight.
    return saved == dayBefore || saved == dayAfter;
}

struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        // mkdtemp writes the unique suffix over the X characters in place, so the pattern has to
        // be a modifiable string.
        std::string p = (std::filesystem::temp_directory_path() / "brawnix-app-XXXXXX").string();
        path = mkdtemp(p.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

// Exit status and everything the game wrote.
std::pair<int, std::string> RunGameOutput(const std::string& args) {
    // popen reads only stdout, so stderr is folded into it.
    std::string command = std::string(BRAWNIX_GAME_EXE) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, {}};
    std::string output;
    char buffer[4096];
    // Reads until fread returns 0, at the end of the output. Closing the pipe earlier could end
    // the game with SIGPIPE and change the status under test.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    return {WEXITSTATUS(pclose(pipe)), output};
}

int Shell(const std::string& command) {
    // std::system returns a wait status, not the exit code: exit code 2 arrives as 512 on Linux,
    // and WEXITSTATUS turns it back into 2.
    return WEXITSTATUS(std::system(command.c_str()));
}

int RunGame(const std::string& args) {
    return Shell(std::string(BRAWNIX_GAME_EXE) + " " + args + " 2>/dev/null");
}

// Exit status of `exe args`, with what it printed on stderr.
int RunCapturing(const std::filesystem::path& exe, const std::string& args, const TempFolder& dir,
                 std::string& printed) {
    // The shell truncates this file on each run, so a test can call the helper repeatedly with one
    // folder and see only the latest text.
    const std::filesystem::path err = dir.path / "stderr.txt";
    int rc = Shell(exe.string() + " " + args + " 2>" + err.string() + " >/dev/null");
    std::ifstream in(err);
    printed.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return rc;
}

TEST(HeadlessRun, TwelveSecondsOnAFreshFolderSaveTheDayAndThePlayedSeconds) {
    TempFolder dir;
    const int dayBefore = GameClock::Now().day;
    ASSERT_EQ(RunGame("--headless --seed 3 --frames 720 --data-dir " + dir.path.string()), 0);
    // Declared after dir, so the store is destroyed before the folder is removed.
    PreferenceStore saved(SaveFolder::PrefsFile(dir.path));
    // The -1 default exposes a missing key. In the play time check below, which accepts 5 to 7, an
    // unsaved value reads as -1 and fails.
    EXPECT_PRED3(IsDayOfTheRun, saved.GetInt(SavedKeys::LastDayPlayed, -1), dayBefore, GameClock::Now().day);
    // 720 frames are 12 s; the first 5 s are the loading screen, the tick starts 1 s into the game.
    EXPECT_NEAR(saved.GetInt(SavedKeys::TimePlayedInADay, -1), 6, 1);
}

TEST(HeadlessRun, BadFlagsAreRefusedWithUsage) {
    for (const char* args : {"--frames", "--frames -3", "--window 10x10", "--seed abc", "--draw-every 0",
                             "--draw-every", "--bogus"})
        EXPECT_EQ(RunGame(args), 2) << args;
    // Asking for help is a valid request, so it ends with 0 where the bad flags give 2.
    EXPECT_EQ(RunGame("--help"), 0);
}

TEST(HeadlessRun, StartGoesToAKnownSituationAndRefusesAnUnknownOneWithTheKnownNames) {
    TempFolder dir;
    // Ten frames are a sixth of a second, far less than the loading screen, so the name has to be
    // refused early.
    auto [status, output] =
        RunGameOutput("--headless --frames 10 --start nowhere --data-dir " + dir.path.string());
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find("unknown start situation 'nowhere'"), std::string::npos) << output;
    EXPECT_NE(output.find("hub"), std::string::npos) << output;
    EXPECT_EQ(RunGame("--start"), 2) << "the flag needs a value";
    // 400 frames are about 6.7 s, longer than the 5 s loading screen.
    EXPECT_EQ(RunGame("--headless --frames 400 --start hub --data-dir " + dir.path.string()), 0);
}

TEST(HeadlessRun, ADamagedSaveFileStillStartsAndKeepsTheLastGoodCopy) {
    TempFolder dir;
    const int dayBefore = GameClock::Now().day;
    ASSERT_EQ(RunGame("--headless --frames 720 --data-dir " + dir.path.string()), 0);
    // Seven bytes are too few to hold the saved keys, so the day checked below cannot come from
    // what is left of this file. The second run lasts only 60 frames, 1 s, and ends before the
    // play tick begins.
    std::filesystem::resize_file(SaveFolder::PrefsFile(dir.path), 7);
    EXPECT_EQ(RunGame("--headless --frames 60 --data-dir " + dir.path.string()), 0);
    PreferenceStore saved(SaveFolder::PrefsFile(dir.path));
    EXPECT_PRED3(IsDayOfTheRun, saved.GetInt(SavedKeys::LastDayPlayed, -1), dayBefore, GameClock::Now().day)
        << "restored from the good copy";
}

TEST(HeadlessRun, ARunWhoseProgressCannotBeSavedEndsInFailureAndSaysWhy) {
    TempFolder dir;
    // A regular file as the parent makes the save folder impossible to create, even for root, whom
    // permission bits would not stop.
    std::ofstream(dir.path / "file") << "not a folder";
    std::string printed;
    EXPECT_EQ(RunCapturing(BRAWNIX_GAME_EXE,
                           "--headless --frames 120 --data-dir " + (dir.path / "file" / "save").string(), dir,
                           printed),
              1);
    EXPECT_NE(printed.find("progress was not saved: the save folder"), std::string::npos) << printed;
}

// A remote configuration server that sends a byte a second must not keep the game from quitting. `timeout`
// only bounds a hang; it measures nothing.
TEST(HeadlessRun, QuittingNeverWaitsOnARemoteConfigurationDownload) {
    TempFolder dir;
    MisbehavingServer server(MisbehavingServer::Mode::DripBody);
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // the game starts.
    std::ofstream(dir.path / "services.json") << R"({"remoteConfig": {"url": ")" << server.Url() << R"("}})";
    // timeout exits with 124 when it has to stop the game, so a hang fails the comparison with 0.
    EXPECT_EQ(Shell("timeout 120 " + std::string(BRAWNIX_GAME_EXE) + " --headless --frames 600 --data-dir " +
                    dir.path.string() + " 2>/dev/null"),
              0);
    // Without this check, a game that never contacted the server would pass as well.
    EXPECT_TRUE(server.Accepted()) << "the game did start the download";
}

// The game as a player gets it: installed under a prefix, then moved elsewhere; it finds its own tables.
TEST(InstalledGame, RunsFromItsPrefixAfterBeingMoved) {
    TempFolder dir;
    const std::filesystem::path prefix = dir.path / "prefix", moved = dir.path / "moved";
    ASSERT_EQ(Shell(std::string(BRAWNIX_CMAKE) + " --install " + BRAWNIX_BINARY_DIR + " --prefix " +
                    prefix.string() + " >/dev/null"),
              0);
    // After the rename the install path no longer exists, so a game that relied on that path would
    // find no tables.
    std::filesystem::rename(prefix, moved);
    for (const char* file :
         {"share/brawnix-gym/data/levels.json", "share/brawnix-gym/data/PlayerControl.inputactions",
          "share/brawnix-gym/sounds/effects.json", "share/brawnix-gym/sounds/AudioList.json"})
        EXPECT_TRUE(std::filesystem::is_regular_file(moved / file)) << file;
    // The data is installed without the C++ source.
    EXPECT_FALSE(std::filesystem::exists(moved / "share/brawnix-gym/sounds/GameSounds.cpp"));

    std::string printed;
    const int dayBefore = GameClock::Now().day;
    ASSERT_EQ(
        RunCapturing(moved / "bin/brawnix-gym",
                     "--headless --frames 400 --data-dir " + (dir.path / "save").string(), dir, printed),
        0)
        << printed;
    // A clean exit alone would not show which tables were read; the printed folder must be the one
    // in the moved copy.
    EXPECT_NE(printed.find("tables " + (moved / "share/brawnix-gym/data").string()), std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("error:"), std::string::npos) << printed;
    PreferenceStore saved(SaveFolder::PrefsFile(dir.path / "save"));
    EXPECT_PRED3(IsDayOfTheRun, saved.GetInt(SavedKeys::LastDayPlayed, -1), dayBefore, GameClock::Now().day);
}

TEST(InstalledGame, TablesComeFromTheTablesFlagOrTheStartStopsWithOneClearMessage) {
    TempFolder dir;
    // The executable alone, away from any share folder.
    std::filesystem::create_directories(dir.path / "bin");
    const std::filesystem::path lone = dir.path / "bin" / "brawnix-gym";
    std::filesystem::copy_file(BRAWNIX_GAME_EXE, lone);
    const std::string save = " --headless --frames 30 --data-dir " + (dir.path / "save").string();
    std::string printed;
    EXPECT_EQ(RunCapturing(lone, save, dir, printed), 1);
    EXPECT_NE(printed.find("pass --tables DIR"), std::string::npos) << printed;

    // A designer's copy of the tables, with one changed: the game reads that copy.
    const std::filesystem::path tables = dir.path / "tables";
    std::filesystem::copy(DataController::DefaultFolder(), tables, std::filesystem::copy_options::recursive);
    // The same executable starts once it is given tables, so their absence alone caused the stop
    // above.
    EXPECT_EQ(RunCapturing(lone, save + " --tables " + tables.string(), dir, printed), 0) << printed;
    // Valid JSON, but with an empty level list that the table checks refuse. The failure shows
    // that the folder given by the flag is the one being read.
    std::ofstream(tables / "levels.json") << "{\"Level\": []}";
    EXPECT_EQ(RunCapturing(lone, save + " --tables " + tables.string(), dir, printed), 1);
    EXPECT_NE(printed.find("levels.json"), std::string::npos) << printed;

    // A folder that does not exist is a bad flag value and gives 2, whereas a bad table inside an
    // existing folder gives 1.
    EXPECT_EQ(RunCapturing(lone, save + " --tables " + (dir.path / "none").string(), dir, printed), 2);
    EXPECT_NE(printed.find("is not a folder"), std::string::npos) << printed;
}

// A bad table or input asset stops the start with exit 1 and its reason said once (the log line), never a
// game with dead controls.
TEST(HeadlessRun, BadTablesOrInputAssetStopTheStartWithTheReasonSaidOnce) {
    struct Case {
        const char* name;
        const char* file;
        const char* text;      // nullptr: the file is removed
        const char* expected;  // the message, said once
    };
    // Each expected text names the file and the problem. In the last case it also gives the path
    // through both arrays to the field; 1e400 exceeds the largest double, about 1.8e308.
    const Case cases[] = {
        {"table", "levels.json", "{\"Level\": []}", "[data] levels.json: field \"Level\": has 0 entries"},
        {"missing input asset", "PlayerControl.inputactions", nullptr,
         "[data] PlayerControl.inputactions: cannot open"},
        {"input asset with a number beyond a double", "PlayerControl.inputactions",
         R"({"name": "PlayerControl", "maps": [{"name": "M", "actions": [{"initialStateCheck": 1e400}]}]})",
         "[data] PlayerControl.inputactions: maps row 0 > actions row 0: field \"initialStateCheck\": number "
         "1e400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a new copy of the tables, so damage done for one cannot cause the
        // failure seen in the next.
        TempFolder dir;
        const std::filesystem::path tables = dir.path / "tables";
        std::filesystem::copy(DataController::DefaultFolder(), tables,
                              std::filesystem::copy_options::recursive);
        if (c.text) {
            std::ofstream(tables / c.file, std::ios::trunc) << c.text;
        } else {
            std::filesystem::remove(tables / c.file);
        }
        std::string printed;
        EXPECT_EQ(RunCapturing(BRAWNIX_GAME_EXE,
                               "--headless --frames 30 --tables " + tables.string() + " --data-dir " +
                                   (dir.path / "save").string(),
                               dir, printed),
                  1)
            << printed;
        const size_t first = printed.find(c.expected);
        // Has to stop the test here: with first at npos, first + 1 would wrap to 0 and the second
        // search would merely repeat the first.
        ASSERT_NE(first, std::string::npos) << printed;
        EXPECT_EQ(printed.find(c.expected, first + 1), std::string::npos) << "said twice:\n" << printed;
    }
}

}  // namespace
