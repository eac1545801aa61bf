// The online backup of the SQLite file: a consistent copy taken while writes go on.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "server/core/ServiceError.h"
#include "server/storage/SqliteStore.h"
#include "tests/server/TempDir.h"

using namespace leaderboard;

namespace {

Account MakeAccount(int n) {
    Account account;
    account.playerId = "player" + std::to_string(n);
    account.playerName = "Name" + std::to_string(n);
    account.deviceHash = "device" + std::to_string(n);
    return account;
}

ScoreSubmission Score(int n, int64_t score) {
    ScoreSubmission submission;
    submission.board = "IO";
    submission.playerId = "player" + std::to_string(n);
    submission.score = score;
    submission.metadata = "{}";
    submission.rise.exempt = true;
    return submission;
}

TEST(SqliteBackupTest, CopiesEverythingWhileWritesGoOn) {
    TempDir folder;
    SqliteStore store({folder.File("live.db")});
    for (int n = 0; n < 200; ++n) {
        ASSERT_TRUE(store.CreateAccount(MakeAccount(n)));
        store.SubmitScore(Score(n, n));
    }
    std::atomic<bool> stop = false;
    std::thread writer([&] {
        // Rounds cycle over the same 200 players: round 57 gives player57 a score of 1057, round
        // 257 gives it 1257. No player is added, so the total is 200 whenever the copy is taken.
        for (int64_t round = 1; !stop; ++round)
            store.SubmitScore(Score(static_cast<int>(round % 200), 1000 + round));
    });
    // The writer is stopped only after Backup returns, so it can submit throughout the copy. It
    // must be joined before `store` and `stop`, which it holds by reference, go out of scope.
    store.Backup(folder.File("copy.db"));
    stop = true;
    writer.join();

    SqliteStore copy({folder.File("copy.db"), "NORMAL", 2, false});
    Page page = copy.GetPage("IO", 0, 100);
    EXPECT_EQ(page.total, 200);
    for (int n : {0, 57, 199}) {
        auto entry = copy.GetEntry("IO", "player" + std::to_string(n));
        ASSERT_TRUE(entry) << n;
        // Timing decides whether the copy has the seeded score or a later one, so only the lower
        // bound is certain.
        EXPECT_GE(entry->score, n);
    }
    EXPECT_TRUE(copy.FindAccountByDevice("device42"));
}

TEST(SqliteBackupTest, AMissingSourceIsAnErrorNotANewEmptyFile) {
    TempDir folder;
    EXPECT_THROW(SqliteStore::BackupFile(folder.File("absent.db"), folder.File("copy.db")), StoreError);
    // SQLite by default creates a missing file on opening it, so the throw alone would not prove
    // the source path stayed untouched.
    EXPECT_FALSE(std::filesystem::exists(folder.File("absent.db")));
}

}  // namespace
