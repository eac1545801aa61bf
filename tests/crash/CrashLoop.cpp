// Kills the headless game with SIGKILL at random moments on one save folder, again and again, and checks
// after every kill that what had reached the disk is still there: no saved key goes missing and the saved
// play time never goes back by more than a second. Every run after the first must start and keep running
// until it is killed, and a last run must boot, play and exit cleanly.
//
//   crash_loop GAME [--kills N] [--seed N] [--keep DIR]
//
// While a run plays, the save file is read every 100 ms through a second connection (SQLite lets a reader
// in beside the writer), but only once the game holds the file open, so that any repair after the last
// kill was the game's own; the last values seen are what the kill may not take back. After the kill the
// files are copied and the copy is read, so the loop never repairs anything the next start must repair.
//
// Also reported, not checked (it depends on the machine's timing): the longest stretch of play between the
// last change of the saved play time and a kill, an upper bound of the progress a kill took away.
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kPlayTime = "timePlayedInADay";
constexpr const char* kDay = "lastDayPlayed";

struct Saved {
    std::set<std::string> keys;
    std::map<std::string, long long> ints;

    std::optional<long long> Int(const std::string& key) const {
        auto it = ints.find(key);
        return it == ints.end() ? std::nullopt : std::optional<long long>(it->second);
    }
};

// Reads every row of a save file; nullopt when it cannot be read right now (missing, busy, mid-rebuild).
std::optional<Saved> Read(const fs::path& file, bool readOnly) {
    if (!fs::exists(file)) return std::nullopt;
    sqlite3* db = nullptr;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return std::nullopt;
    }
    sqlite3_busy_timeout(db, 200);
    std::optional<Saved> saved;
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &rows, nullptr) == SQLITE_OK) {
        Saved s;
        int rc;
        while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
            if (!key) continue;
            s.keys.insert(key);
            if (sqlite3_column_int(rows, 1) == 1) s.ints[key] = sqlite3_column_int64(rows, 2);
        }
        if (rc == SQLITE_DONE) saved = std::move(s);
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return saved;
}

// The save file as the next start will find it: the file and its write-ahead log, copied while nothing
// has it open.
std::optional<Saved> ReadAfterKill(const fs::path& folder, const fs::path& scratch) {
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    for (const char* name : {"prefs.db", "prefs.db-wal"}) {
        std::error_code ec;
        if (fs::exists(folder / name)) fs::copy_file(folder / name, scratch / name, ec);
    }
    return Read(scratch / "prefs.db", false);
}

// Whether the process has the file open (it has then opened, checked and repaired it).
bool HoldsOpen(pid_t pid, const fs::path& file) {
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(file, ec);
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        std::error_code linkError;
        if (fs::read_symlink(fd.path(), linkError) == target) return true;
    }
    return false;
}

pid_t Start(const std::string& game, const fs::path& folder, const fs::path& log, int seed) {
    std::fflush(stdout);  // or the child writes the parent's pending lines again
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen(log.c_str(), "w", stdout);
        std::freopen(log.c_str(), "a", stderr);
        const std::string seedText = std::to_string(seed);
        execl(game.c_str(), game.c_str(), "--headless", "--seed", seedText.c_str(), "--data-dir",
              folder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

std::string Describe(int status) {
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

void PrintTail(const fs::path& log) {
    std::FILE* f = std::fopen(log.c_str(), "r");
    if (!f) return;
    std::vector<std::string> lines;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, f))
        lines.emplace_back(buffer);
    std::fclose(f);
    const size_t from = lines.size() > 20 ? lines.size() - 20 : 0;
    for (size_t i = from; i < lines.size(); ++i)
        std::fprintf(stderr, "    | %s", lines[i].c_str());
}

struct Figures {
    int kills = 0;
    int failedStarts = 0;
    int faults = 0;
    long long largestLoss = 0;  // seconds of saved play time a kill took back
    double longestUnsaved = 0;  // seconds of play from the last saved change of play time to a kill
    long long finalPlayTime = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: crash_loop GAME [--kills N] [--seed N] [--keep DIR]\n");
        return 2;
    }
    const std::string game = argv[1];
    int kills = 50;
    unsigned seed = std::random_device{}();
    fs::path keep;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--kills")
            kills = std::atoi(argv[i + 1]);
        else if (flag == "--seed")
            seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (flag == "--keep")
            keep = argv[i + 1];
    }
    std::string base = (fs::temp_directory_path() / "brawnix-crash-XXXXXX").string();
    if (!mkdtemp(base.data())) {
        std::perror("crash_loop: mkdtemp");
        return 2;
    }
    const fs::path work = base;
    const fs::path folder = keep.empty() ? work / "save" : keep;
    fs::create_directories(folder);
    std::printf("crash_loop: %d kills, seed %u, save folder %s\n", kills, seed, folder.c_str());

    std::mt19937 random(seed);
    // Half the kills land in start-up and the 5 s loading screen, half while playing (the play time counts
    // from 6 s on), when the batch writes run once a second.
    std::uniform_real_distribution<double> early(0.0, 6.0), late(6.0, 9.0);
    std::bernoulli_distribution pickLate(0.5);

    Figures figures;
    Saved known;  // everything a kill may not take away: seen on disk before it
    auto check = [&](const Saved& after, const Saved& before, const char* when) {
        bool ok = true;
        for (const auto& key : before.keys) {
            if (!after.keys.count(key)) {
                std::fprintf(stderr, "  FAULT %s: key \"%s\" is gone\n", when, key.c_str());
                ok = false;
            }
        }
        const auto playBefore = before.Int(kPlayTime), playAfter = after.Int(kPlayTime);
        // A new day starts the count again; only compare within one day.
        if (playBefore && before.Int(kDay) == after.Int(kDay)) {
            const long long loss = *playBefore - playAfter.value_or(0);
            figures.largestLoss = std::max(figures.largestLoss, loss);
            if (loss > 1) {
                std::fprintf(stderr, "  FAULT %s: saved play time went back from %lld to %lld s\n", when,
                             *playBefore, playAfter.value_or(0));
                ok = false;
            }
        }
        if (!ok) ++figures.faults;
    };

    for (int k = 1; k <= kills; ++k) {
        const double delay = pickLate(random) ? late(random) : early(random);
        const fs::path log = work / "run.log";
        const pid_t pid = Start(game, folder, log, k);
        const auto deadline =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delay));
        Saved seen = known;
        std::optional<long long> lastPlay;
        std::optional<Clock::time_point> playingSince, lastPlayChange;
        bool exitedEarly = false, liveFault = false;
        int status = 0;
        while (Clock::now() < deadline) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exitedEarly = true;
                break;
            }
            if (!HoldsOpen(pid, folder / "prefs.db")) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            if (auto live = Read(folder / "prefs.db", true)) {
                // What the last kill left must also be what this start went on from.
                if (!liveFault) {
                    const int before = figures.faults;
                    char when[64];
                    std::snprintf(when, sizeof when, "while run %d plays", k);
                    check(*live, known, when);
                    liveFault = figures.faults != before;
                }
                seen.keys.insert(live->keys.begin(), live->keys.end());
                for (const auto& [key, value] : live->ints)
                    seen.ints[key] = value;
                const auto play = live->Int(kPlayTime);
                if (play && play != lastPlay) {
                    if (lastPlay) playingSince = Clock::now();
                    lastPlay = play;
                    lastPlayChange = Clock::now();
                }
            }
            std::this_thread::sleep_until(std::min(deadline, Clock::now() + std::chrono::milliseconds(100)));
        }
        if (exitedEarly) {
            ++figures.failedStarts;
            std::fprintf(stderr, "  FAULT run %d ended by itself (%s) before its kill at %.2f s\n", k,
                         Describe(status).c_str(), delay);
            PrintTail(log);
        } else {
            kill(pid, SIGKILL);
            const auto killedAt = Clock::now();
            waitpid(pid, &status, 0);
            ++figures.kills;
            // Only a run seen playing (its saved play time moved) had progress in memory to lose.
            if (playingSince) {
                figures.longestUnsaved =
                    std::max(figures.longestUnsaved,
                             std::chrono::duration<double>(killedAt - *lastPlayChange).count());
            }
        }
        auto after = ReadAfterKill(folder, work / "copy");
        if (!after) {
            // Nothing on disk yet is fine only if nothing was ever seen there.
            if (!seen.keys.empty()) {
                std::fprintf(stderr, "  FAULT after kill %d: the save file cannot be read\n", k);
                ++figures.faults;
            }
            continue;
        }
        char when[64];
        std::snprintf(when, sizeof when, "after kill %d at %.2f s", k, delay);
        check(*after, seen, when);
        std::printf("kill %2d at %5.2f s: %zu keys, play time %lld s\n", k, delay, after->keys.size(),
                    after->Int(kPlayTime).value_or(0));
        std::fflush(stdout);
        known = std::move(*after);
    }

    // A last start plays a little and exits on its own, saving as a quit does.
    const fs::path log = work / "final.log";
    const std::string command =
        game + " --headless --frames 600 --data-dir " + folder.string() + " >" + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    if (status != 0) {
        ++figures.failedStarts;
        std::fprintf(stderr, "  FAULT the last start failed (%s)\n", Describe(status).c_str());
        PrintTail(log);
    } else if (auto last = Read(folder / "prefs.db", false)) {
        check(*last, known, "after the last start");
        figures.finalPlayTime = last->Int(kPlayTime).value_or(0);
    } else {
        ++figures.faults;
        std::fprintf(stderr, "  FAULT the save file cannot be read after the last start\n");
    }
    // Some kills must have landed in play, or the loop proved nothing about the batch writes.
    const bool played = figures.finalPlayTime > 0;
    if (!played) std::fprintf(stderr, "  FAULT no play time was ever saved\n");

    std::printf(
        "crash_loop: %d kills, %d failed starts, %d faults, largest loss of saved play time %lld s, "
        "longest play unsaved at a kill %.1f s, play time saved %lld s\n",
        figures.kills, figures.failedStarts, figures.faults, figures.largestLoss, figures.longestUnsaved,
        figures.finalPlayTime);
    if (keep.empty()) fs::remove_all(work);
    return figures.failedStarts == 0 && figures.faults == 0 && played ? 0 : 1;
}
