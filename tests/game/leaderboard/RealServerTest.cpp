// Two players, each on their own save folder, against one real `brawnix-leaderboard` on loopback: each
// sees the other's row with the other's profile.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "meta/leaderboard/DataRank.h"
#include "tests/game/leaderboard/RankingsFixture.h"

namespace {

using namespace rankings;

// The server executable on a free loopback port, its log in a file; killed at the end.
class LeaderboardServer {
public:
    explicit LeaderboardServer(const std::filesystem::path& folder) : logPath(folder / "server.log") {
        int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const std::string db = (folder / "server.db").string();
        pid = ::fork();
        if (pid == 0) {
            ::dup2(fd, STDERR_FILENO);
            ::dup2(fd, STDOUT_FILENO);
            std::vector<std::string> args = {BRAWNIX_LEADERBOARD_EXE, "--listen", "127.0.0.1:0", "--db", db};
            std::vector<char*> argv;
            for (auto& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            ::execv(BRAWNIX_LEADERBOARD_EXE, argv.data());
            ::_exit(127);
        }
        ::close(fd);
        // The "listening" line names the port (60 s at most: a guard against a hang, long enough for a
        // start on a loaded machine).
        for (int attempt = 0; attempt < 1200 && port == 0; ++attempt) {
            std::ifstream in(logPath);
            for (std::string line; std::getline(in, line);) {
                auto entry = nlohmann::json::parse(line, nullptr, false);
                if (!entry.is_discarded() && entry.value("event", "") == "listening") port = entry["port"];
            }
            if (port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~LeaderboardServer() {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    std::string ServicesJson() const {
        return R"({"leaderboard":{"url":"http://127.0.0.1:)" + std::to_string(port) + R"("}})";
    }
    int port = 0;

private:
    std::filesystem::path logPath;
    pid_t pid = -1;
};

struct Player {
    std::string name;
    const char* region;
    int kills;
    std::filesystem::path folder;
    std::string id;
};

// Plays one session of a player: their name and kills reach the server.
void Play(Player& player, const std::string& servicesJson) {
    GameHarness::Options options;
    options.servicesJson = servicesJson;
    options.region = player.region;
    options.saveFolder = player.folder;
    GameHarness game(options);
    ASSERT_TRUE(Settled(game));
    if (player.id.empty()) {
        player.id = game.leaderboard().PlayerId();
        LeaderboardsManager::customName = player.name;
        LeaderboardsManager::i->StartCoroutine(LeaderboardsManager::i->UpdateInfoNameOrRegion());
        for (int kill = 0; kill < player.kills; ++kill)
            LeaderboardsManager::RaiseScore(TypeRanking::IO);
        ASSERT_TRUE(PushesDone(game));
    }
    EXPECT_EQ(game.leaderboard().PlayerId(), player.id) << "a relaunch is the same player";
}

// What a player sees of the other in the io ranking.
void ExpectToSee(const Player& viewer, const Player& other, const std::string& servicesJson) {
    GameHarness::Options options;
    options.servicesJson = servicesJson;
    options.region = viewer.region;
    options.saveFolder = viewer.folder;
    GameHarness game(options);
    ASSERT_TRUE(Settled(game));
    // The server serves a page from memory for half a second: let the other's last push show.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    UILeaderboard& panel = OpenPanel(game);
    ASSERT_TRUE(PanelLoaded(game, TypeRanking::IO));
    ASSERT_EQ(panel.leaderBoardData.size(), 2u);
    const bool otherFirst = other.kills > viewer.kills;
    ItemUILeaderboard* row = Row(panel, otherFirst ? 0 : 1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->playerName->text, other.name);
    EXPECT_EQ(row->ic_flag->sprite()->name, std::string(other.region) == "VN" ? "vn" : "de");
    EXPECT_EQ(row->score->text, std::to_string(other.kills));
    EXPECT_EQ(panel.yourRank->playerName->text, viewer.name);
    EXPECT_EQ(panel.yourRank->textRanking->text, otherFirst ? "2" : "1");
}

TEST(RealServer, TwoPlayersOnTheirOwnDevicesEachSeeTheOthersRowAndProfile) {
    TempFolder root;
    LeaderboardServer server(root.path);
    ASSERT_GT(server.port, 0);
    Player anna{"Anna", "DE", 3, root.path / "anna", {}};
    Player binh{"Binh", "VN", 5, root.path / "binh", {}};
    std::filesystem::create_directories(anna.folder);
    std::filesystem::create_directories(binh.folder);
    Play(anna, server.ServicesJson());
    Play(binh, server.ServicesJson());
    EXPECT_NE(anna.id, binh.id);
    ExpectToSee(binh, anna, server.ServicesJson());
    ExpectToSee(anna, binh, server.ServicesJson());
}

}  // namespace
