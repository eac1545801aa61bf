/*
 * Tests a preference store that keeps values in memory and writes changes to a SQLite file in
 * batches, by Tick, by Flush or when the store is destroyed. Each test works in its own temporary
 * folder and often checks the result twice: through the store, and through a separate connection
 * that sees only what was committed. Restarts are played by destroying one store and opening
 * another on the same path. Later tests damage, hide or block the file to see which values survive
 * and what is logged, and the last ones cover the static facade and the choice of save folder.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PrefsTickSystem.h"
#include "platform/prefs/SaveFolder.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "tests/platform/prefs/FaultyVfs.h"

namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id together with a random number keeps test runs at the same time out of
        // each other's folders.
        std::random_device seed;
        folder = fs::temp_directory_path() /
                 ("brawnix-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
        fs::create_directories(folder);
        file = SaveFolder::PrefsFile(folder);
    }
    void TearDown() override {
        // With an error code, a failed clean-up does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Files in the folder whose name contains the text.
    int CountFiles(std::string_view text) const {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().find(text) != std::string::npos) ++n;
        return n;
    }

    // Reads one key straight from the file, bypassing the store.
    std::string RawValue(std::string_view key) const { return RawValue(file, key); }
    // Opens its own read-only connection, so values still waiting in a store do not show.
    // "<missing>" stands for an absent row as well as for a file or table that cannot be read.
    // Numbers come back as text, such as "7" or "-19.0".
    static std::string RawValue(const fs::path& path, std::string_view key) {
        sqlite3* db = nullptr;
        std::string out = "<missing>";
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) ==
                SQLITE_OK) {
                sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                if (sqlite3_step(st) == SQLITE_ROW)
                    out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            }
            sqlite3_finalize(st);
        }
        // Closed even when opening failed, because sqlite3_open_v2 usually hands back a handle in
        // that case too. The statement has to be finalized first.
        sqlite3_close(db);
        return out;
    }

    fs::path folder;
    fs::path file;
};

TEST_F(PrefsTest, MissingKeysReadTheirDefaultsAndWriteNothing) {
    PreferenceStore store(file);
    ASSERT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("shards", 7), 7);
    EXPECT_EQ(store.GetInt("isTutorial", 1), 1);
    EXPECT_FLOAT_EQ(store.GetFloat("music", 0.7f), 0.7f);
    EXPECT_EQ(store.GetString("money", "100"), "100");
    EXPECT_FALSE(store.HasKey("shards"));
    // Well past the one-second batch delay, so a default wrongly noted as a change would be
    // committed here.
    store.Tick(5.0f);
    store.Flush();
    EXPECT_EQ(store.CommitCount(), 0);
    EXPECT_EQ(RawValue("shards"), "<missing>");
}

TEST_F(PrefsTest, EachTypeRoundTripsAndSurvivesARestart) {
    {
        PreferenceStore store(file);
        // The lowest int is written as a subtraction because 2147483648 does not fit an int, so
        // negating it would not give an int literal.
        store.SetInt("shards", -2147483647 - 1);
        store.SetInt("levelCurrent", 42);
        store.SetFloat("music", 0.25f);
        store.SetFloat("timedelayLuckySpin", -0.0f);
        store.SetString("money", "12345.5");
        store.SetString("leaderBoard_customName", "大力士 Ω");
        store.SetString("empty", "");
        EXPECT_EQ(store.GetInt("levelCurrent"), 42);
        EXPECT_EQ(store.GetString("leaderBoard_customName"), "大力士 Ω");
    }
    // The first store was neither flushed nor ticked, so its destructor alone must have written
    // these values.
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("shards"), -2147483647 - 1);
    EXPECT_EQ(reopened.GetInt("levelCurrent"), 42);
    EXPECT_FLOAT_EQ(reopened.GetFloat("music"), 0.25f);
    // Negative zero equals zero in a comparison, so the sign bit is checked. The default of 1.0
    // makes a missing key fail as well.
    EXPECT_TRUE(std::signbit(reopened.GetFloat("timedelayLuckySpin", 1.0f)));
    EXPECT_EQ(reopened.GetString("money"), "12345.5");
    EXPECT_EQ(reopened.GetString("leaderBoard_customName"), "大力士 Ω");
    EXPECT_TRUE(reopened.HasKey("empty"));
    EXPECT_EQ(reopened.GetString("empty", "default"), "");
}

TEST_F(PrefsTest, ReadOfAnotherTypeGivesTheDefaultAndAWriteReplacesTheType) {
    PreferenceStore store(file);
    store.SetInt("sfx", 1);
    // No conversion takes place: the stored int 1 reads as the default 0.9, not as 1.0. After
    // SetFloat the same holds the other way round.
    EXPECT_FLOAT_EQ(store.GetFloat("sfx", 0.9f), 0.9f);
    EXPECT_EQ(store.GetString("sfx", "x"), "x");
    store.SetFloat("sfx", 0.5f);
    EXPECT_EQ(store.GetInt("sfx", -1), -1);
    EXPECT_FLOAT_EQ(store.GetFloat("sfx"), 0.5f);
}

TEST_F(PrefsTest, WritesAreBatchedIntoOneTransactionAboutASecondLater) {
    PreferenceStore store(file);
    for (int i = 0; i < 500; ++i)
        store.SetInt("currentProgressTask" + std::to_string(i), i);
    // One key changes 50 times, and only its last value, 30 - 49 = -19, should reach the file.
    for (int frame = 0; frame < 50; ++frame)
        store.SetFloat("timeInVipZoneRemainingArms", 30.0f - frame);
    // Half a second of frames: nothing on disk yet.
    for (int frame = 0; frame < 30; ++frame)
        store.Tick(1.0f / 60.0f);
    EXPECT_EQ(store.CommitCount(), 0);
    EXPECT_EQ(RawValue("currentProgressTask7"), "<missing>");
    // With the 30 frames above this makes 61 frames of 1/60 s, just past one second, and all 501
    // keys go out in a single commit.
    for (int frame = 0; frame < 31; ++frame)
        store.Tick(1.0f / 60.0f);
    EXPECT_EQ(store.CommitCount(), 1);
    EXPECT_EQ(store.DirtyCount(), 0);
    EXPECT_EQ(RawValue("currentProgressTask7"), "7");
    EXPECT_EQ(RawValue("timeInVipZoneRemainingArms"), "-19.0");
    // Rewriting the stored values leaves nothing to write.
    store.SetInt("currentProgressTask7", 7);
    store.Tick(2.0f);
    EXPECT_EQ(store.CommitCount(), 1);
}

// A second of frames sums to a hair under 1 in floats; the batch must still land on that frame, or a crash
// loses up to two seconds.
TEST_F(PrefsTest, AWriteIsOnDiskOneSecondOfFramesLaterAtAnyFrameRate) {
    PreferenceStore store(file);
    for (int rate : {30, 60, 90, 144, 240, 1000}) {
        const int commits = store.CommitCount();
        // The rate doubles as the value, so each round really changes the key; writing the stored
        // value again would leave nothing to commit.
        store.SetInt("timePlayedInADay", rate);
        for (int frame = 0; frame < rate; ++frame)
            store.Tick(1.0f / static_cast<float>(rate));
        EXPECT_EQ(store.CommitCount(), commits + 1) << rate << " frames a second";
        EXPECT_EQ(RawValue("timePlayedInADay"), std::to_string(rate)) << rate << " frames a second";
    }
}

TEST_F(PrefsTest, TheWorldsFramesDriveTheBatchEvenWhilePaused) {
    PreferenceStore store(file);
    World world;
    world.AddSystem<PrefsTickSystem>(store);
    // Game time stands still at scale 0, so the batch timer has to run on real frame time: 0.5 s
    // is too early, 1.1 s in total is enough.
    world.time.timeScale = 0.0f;
    store.SetFloat("timedelayPunchBoxingMachine", 600.0f);
    world.StepSeconds(0.5f);
    EXPECT_EQ(store.CommitCount(), 0);
    world.StepSeconds(0.6f);
    EXPECT_EQ(store.CommitCount(), 1);
}

TEST_F(PrefsTest, AProcessKilledRightAfterAFlushKeepsItsValues) {
    // Forks before this test opens a store, since an SQLite connection must not be carried over
    // into a child process.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No destructor, no clean close: only what the flush committed can survive.
        auto* store = new PreferenceStore(file);
        store->SetInt("shards", 77);
        store->SetString("money", "1e+06");
        store->Flush();
        // Set after the flush and so held only in memory; it must be gone after the kill.
        store->SetInt("unflushed", 1);
        ::kill(::getpid(), SIGKILL);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Confirms that the child died by the signal. An ordinary exit would mean the kill did not
    // happen and the test proved nothing.
    ASSERT_TRUE(WIFSIGNALED(status));
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("shards"), 77);
    EXPECT_EQ(reopened.GetString("money"), "1e+06");
    EXPECT_FALSE(reopened.HasKey("unflushed"));
}

TEST_F(PrefsTest, ACorruptFileIsMovedAsideAndTheLastGoodCopyIsLoaded) {
    {
        PreferenceStore store(file);
        store.SetInt("shards", 5);
        store.SetString("money", "250");
    }
    {
        // Truncates the good file and fills it with a byte pattern that runs 7, 138, 13 and so on,
        // so it no longer starts with an SQLite header. The backup made when the store above
        // closed is not touched.
        std::ofstream garbage(file, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < 8192; ++i)
            garbage.put(static_cast<char>((i * 131 + 7) & 0xff));
    }
    // Capturing starts before the store is built, because the damage is found and reported while
    // it opens.
    Log::Capture log;
    PreferenceStore store(file);
    EXPECT_TRUE(log.Contains("[prefs] " + file.string() + " is corrupt", LogLevel::Error));
    EXPECT_TRUE(log.Contains("last good copy", LogLevel::Warning));
    EXPECT_EQ(CountFiles(".corrupt-"), 1);
    EXPECT_EQ(store.GetInt("shards"), 5);
    EXPECT_EQ(store.GetString("money"), "250");
    EXPECT_TRUE(store.IsPersistent());
    // The restored file takes new writes.
    store.SetInt("shards", 6);
    store.Flush();
    EXPECT_EQ(RawValue("shards"), "6");
}

TEST_F(PrefsTest, ACorruptFileWithoutABackupStartsEmptyAndSaysSo) {
    {
        std::ofstream garbage(file, std::ios::binary);
        garbage << "this is not a database, just some text that happens to be here";
    }
    Log::Capture log;
    PreferenceStore store(file);
    EXPECT_TRUE(log.Contains("there is no backup", LogLevel::Error));
    EXPECT_EQ(CountFiles(".corrupt-"), 1);
    // Reading the default shows that the store started empty; the write that follows shows that
    // the new file is usable.
    EXPECT_EQ(store.GetInt("shards", 3), 3);
    store.SetInt("shards", 4);
    store.Flush();
    EXPECT_EQ(RawValue("shards"), "4");
}

// A good file and its backup from a run that closed cleanly.
void SaveTwoKeys(const fs::path& file) {
    // The values are saved as this store goes out of scope, which also leaves the ".bak" copy that
    // later tests read, replace or remove.
    PreferenceStore store(file);
    store.SetInt("shards", 5);
    store.SetString("money", "250");
}

// The machine at fault, not the file: the good file stays where it is, this run plays on from its values,
// changes wait in memory and reach the file once the fault has passed.
TEST_F(PrefsTest, AFaultOfTheMachineKeepsTheGoodFileAndSavesOnceItPasses) {
    struct Case {
        const char* fault;
        // A pointer to the member flag lets one loop body switch on a different fault in each
        // round.
        std::atomic<bool> FaultyVfs::*flag;
    };
    for (Case c : {Case{"read-only folder", &FaultyVfs::readOnly}, Case{"full disk", &FaultyVfs::diskFull},
                   Case{"stale -shm", &FaultyVfs::staleShm}}) {
        SCOPED_TRACE(c.fault);
        // Each fault gets a subfolder of its own, so backups and set-aside files from one round
        // cannot affect the next. Nothing here creates it; the store has to.
        const fs::path save = folder / c.fault / "prefs.db";
        SaveTwoKeys(save);
        Log::Capture log;
        {
            // Declared before the store and so destroyed after it: the store's connection must
            // close while this file system still exists.
            FaultyVfs vfs;
            (vfs.*c.flag) = true;
            PreferenceStore store(save);
            EXPECT_EQ(store.GetInt("shards"), 5);
            EXPECT_EQ(store.GetString("money"), "250");
            store.SetInt("shards", 6);
            // 1.5 s is past the batch delay, so a save is tried and fails. The new value must
            // still read as 6 from memory.
            store.Tick(1.5f);
            EXPECT_TRUE(store.SaveFailing());
            EXPECT_NE(store.SaveProblem().find(save.string()), std::string::npos) << store.SaveProblem();
            EXPECT_EQ(store.GetInt("shards"), 6);
            vfs.Clear();
            // No value is set after the fault clears, so this tick has to retry the waiting change
            // by itself.
            store.Tick(1.5f);
            EXPECT_FALSE(store.SaveFailing()) << store.SaveProblem();
        }
        EXPECT_TRUE(log.Contains("stay in memory", LogLevel::Error));
        EXPECT_TRUE(log.Contains("works again", LogLevel::Warning));
        // Read after the faulty file system is gone, through the normal one, so the value is truly
        // in the file.
        EXPECT_EQ(RawValue(save, "shards"), "6");
        EXPECT_EQ(RawValue(save, "money"), "250");
        int setAside = 0;
        for (const auto& entry : fs::directory_iterator(save.parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name.find("corrupt") != std::string::npos || name.find("unreadable") != std::string::npos)
                ++setAside;
        }
        EXPECT_EQ(setAside, 0);
    }
}

TEST_F(PrefsTest, AFirstStartInAFolderItMayNotWriteSavesEverythingOnceItMay) {
    FaultyVfs vfs;
    vfs.readOnly = true;
    PreferenceStore store(file);
    store.SetInt("shards", 3);
    store.SetString("money", "40");
    store.Tick(1.5f);
    EXPECT_TRUE(store.SaveFailing());
    EXPECT_FALSE(fs::exists(file));
    vfs.Clear();
    // Only shards is set again. money was last changed while saving failed, so it reaches the file
    // only if the store kept it marked as unsaved.
    store.SetInt("shards", 4);
    store.Tick(1.5f);
    EXPECT_FALSE(store.SaveFailing());
    EXPECT_EQ(RawValue("shards"), "4");
    EXPECT_EQ(RawValue("money"), "40") << "keys changed while it failed are written too";
}

// Nothing the file holds can be read: playing goes on from the backup, and the file is never written over
// with values that do not include its own.
TEST_F(PrefsTest, AFileThatCannotBeReadIsLeftAloneAndTheBackupIsPlayedInMemory) {
    SaveTwoKeys(file);
    fs::rename(file, folder / "kept.db");
    // A directory under the file's name cannot be opened as a database, while the backup beside it
    // stays readable.
    fs::create_directory(file);  // not a file at all
    Log::Capture log;
    {
        PreferenceStore store(file);
        EXPECT_EQ(store.GetInt("shards"), 5) << "from the backup";
        store.SetInt("shards", 8);
        store.Flush();
        EXPECT_TRUE(store.SaveFailing());
    }
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_TRUE(log.Contains("nothing is written over", LogLevel::Error));
    // A file that cannot be read is not treated as a corrupt one, so nothing may be set aside.
    EXPECT_EQ(CountFiles(".corrupt-"), 0);
}

// A damaged file is newer than its backup: what it still holds is laid over the backup, so progress made
// since the last backup is not lost with it.
TEST_F(PrefsTest, ADamagedFileGivesUpWhatItStillHoldsOverTheBackup) {
    SaveTwoKeys(file);
    const fs::path older = folder / "older.bak";
    // Keeps the backup with shards 5, because closing the next store replaces it. It is copied
    // back below, leaving a file with shards 9 and levelCurrent 4 beside a backup that knows
    // neither.
    fs::copy_file(SaveFolder::PrefsFile(folder).string() + ".bak", older);
    {
        PreferenceStore store(file);
        store.SetInt("shards", 9);
        store.SetInt("levelCurrent", 4);
    }
    fs::copy_file(older, file.string() + ".bak", fs::copy_options::overwrite_existing);
    {
        // A wrong free-page count in the header: the integrity check fails, the rows still read.
        std::fstream damage(file, std::ios::in | std::ios::out | std::ios::binary);
        damage.seekp(36);
        // Header numbers are stored with the highest byte first, so these four bytes claim 5 free
        // pages.
        const char count[4] = {0, 0, 0, 5};
        damage.write(count, 4);
    }
    Log::Capture log;
    PreferenceStore store(file);
    EXPECT_TRUE(log.Contains("is corrupt (integrity check", LogLevel::Error));
    // The three keys are shards, money and levelCurrent.
    EXPECT_TRUE(log.Contains("with the 3 keys still readable in the damaged file", LogLevel::Warning));
    int setAside = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The log file set aside next to the database carries the same mark, so names ending in
        // "-wal" are left out of the count.
        if (name.find(".corrupt-") != std::string::npos && !name.ends_with("-wal")) ++setAside;
    }
    EXPECT_EQ(setAside, 1) << "the damaged file is kept, aside";
    // 9 comes from the damaged file; the backup alone would give 5, and no levelCurrent.
    EXPECT_EQ(store.GetInt("shards"), 9);
    EXPECT_EQ(store.GetInt("levelCurrent"), 4);
    EXPECT_EQ(store.GetString("money"), "250");
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(RawValue("shards"), "9") << "the replacement file holds them too";
}

// The replacement is built beside the damaged file and moved into place last; a stop between the two leaves
// it waiting, and the next start finishes the move.
TEST_F(PrefsTest, AReplacementLeftWaitingByAStopIsTakenUpAtTheNextStart) {
    SaveTwoKeys(file);
    fs::rename(file, file.string() + ".new");
    // With the backup gone too, the waiting ".new" file is the only place the 5 can come from.
    fs::remove(file.string() + ".bak");
    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("shards"), 5);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file.string() + ".new"));
}

TEST_F(PrefsTest, KeysAreDataNeverSql) {
    const std::string keys[] = {
        "it's",
        "a\"b",
        "x'); DROP TABLE prefs; --",
        "; DELETE FROM prefs WHERE 1=1; SELECT '",
        "key with\nnewline\tand tab",
        "ключ 键",
        "",
    };
    {
        PreferenceStore store(file);
        // Each key gets its position as its value, 1 for the first, so two keys that were mixed up
        // or cut short would show as a wrong number after the restart.
        int i = 0;
        for (const std::string& key : keys)
            store.SetInt(key, ++i);
        // An ordinary row that would vanish if the DROP or DELETE text in one of the keys were
        // ever run.
        store.SetString("victim", "still here");
    }
    PreferenceStore reopened(file);
    int i = 0;
    for (const std::string& key : keys)
        EXPECT_EQ(reopened.GetInt(key), ++i) << key;
    EXPECT_EQ(reopened.GetString("victim"), "still here");
}

TEST_F(PrefsTest, DeletedKeysReadTheirDefaultAfterARestart) {
    {
        PreferenceStore store(file);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        // Puts both rows in the file first, so the deletion has to remove a saved row and not
        // merely cancel a waiting write. The deletion itself is saved when the store closes.
        store.Flush();
        store.DeleteKey("a");
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("a", -1), -1);
    }
    PreferenceStore reopened(file);
    EXPECT_FALSE(reopened.HasKey("a"));
    EXPECT_EQ(reopened.GetInt("b"), 2);
}

TEST_F(PrefsTest, FacadeReadsAndWritesTheBoundStore) {
    PreferenceStore store(file);
    PlayerPrefs::Bind(&store);
    PlayerPrefs::SetInt("joingame", 3);
    PlayerPrefs::SetFloat("music", 0.0f);
    PlayerPrefs::SetString("leaderBoard_currentRegion", "CN");
    EXPECT_EQ(store.GetInt("joingame"), 3);
    // A stored 0.0 must come back as 0.0 and not be taken for a missing key, which would read 0.7.
    EXPECT_EQ(PlayerPrefs::GetFloat("music", 0.7f), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("leaderBoard_currentRegion"), "CN");
    EXPECT_TRUE(PlayerPrefs::HasKey("joingame"));
    PlayerPrefs::Save();
    EXPECT_EQ(RawValue("joingame"), "3");
    // The facade holds a pointer to a store on this test's stack, so it is unbound before the
    // store is destroyed.
    PlayerPrefs::Bind(nullptr);
}

TEST(SaveFolderTest, ExplicitFolderWinsThenXdgDataHome) {
    fs::path base = fs::temp_directory_path() / ("brawnix-savefolder-" + std::to_string(::getpid()));
    EXPECT_EQ(SaveFolder::Resolve(base / "explicit", "brawnix-gym"), base / "explicit");
    ::setenv("XDG_DATA_HOME", (base / "xdg").c_str(), 1);
    // An empty path stands for no explicit choice. The application's name is added below the data
    // home, while an explicit folder is used exactly as given.
    EXPECT_EQ(SaveFolder::Resolve({}, "brawnix-gym"), base / "xdg" / "brawnix-gym");
    EXPECT_TRUE(fs::is_directory(base / "xdg" / "brawnix-gym"));
    ::unsetenv("XDG_DATA_HOME");
    std::error_code ec;
    fs::remove_all(base, ec);
}

}  // namespace
