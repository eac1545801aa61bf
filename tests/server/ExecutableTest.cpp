// brawnix-leaderboard run as an operator would: flags, a config file, SIGTERM, a restart over the same
// file, the backup command, and Redis storage.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "tests/server/RedisServerProcess.h"
#include "tests/server/TempDir.h"

using nlohmann::json;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One run of the executable, its standard error in a file.
class ServerProcess {
public:
    ServerProcess(const std::vector<std::string>& args, std::string logPath) : logPath(std::move(logPath)) {
        // Emptied before the child starts, so no line of an earlier run is read as this one's.
        int fd = ::open(this->logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid = ::fork();
        if (pid == 0) {
            ::dup2(fd, STDERR_FILENO);
            ::dup2(fd, STDOUT_FILENO);
            std::vector<std::string> all = {BRAWNIX_LEADERBOARD_EXE};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (auto& arg : all)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            ::execv(BRAWNIX_LEADERBOARD_EXE, argv.data());
            ::_exit(127);
        }
        ::close(fd);
    }
    ~ServerProcess() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    // The port from the "listening" line, or 0 when the process ended or never said it (60 s at most: a
    // guard against a hang, long enough for a start on a loaded machine).
    int WaitForPort() {
        for (int i = 0; i < 1200; ++i) {
            std::istringstream lines(ReadFile(logPath));
            for (std::string line; std::getline(lines, line);) {
                auto entry = json::parse(line, nullptr, false);
                if (!entry.is_discarded() && entry.value("event", "") == "listening") return entry["port"];
            }
            if (Exited()) return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0;
    }
    // The exit code once it ends by itself or after SIGTERM.
    int Wait() {
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    int Terminate() {
        ::kill(pid, SIGTERM);
        return Wait();
    }
    std::string Log() const { return ReadFile(logPath); }

private:
    bool Exited() {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) != pid) return false;
        exitStatus = status;
        pid = -1;
        return true;
    }
    std::string logPath;
    pid_t pid = -1;
    int exitStatus = 0;
};

int RunToEnd(const std::vector<std::string>& args, const std::string& logPath) {
    ServerProcess process(args, logPath);
    return process.Wait();
}

json Metadata() {
    return json{{"customName", "Op"},      {"Country", "de"},     {"idHair", "0"}, {"idShirt", "0"},
                {"idShoes", "0"},          {"idPant", "0"},       {"idHand", "0"}, {"scoreIO", "4"},
                {"scoreBattleRoyal", "0"}, {"scoreSlapking", "0"}};
}

// Signs in anonymously and pushes `score` to IO; returns the token.
std::string PushOne(int port, int score) {
    httplib::Client client("127.0.0.1", port);
    auto signedIn = client.Post("/v1/auth/anonymous", "{}", "application/json");
    EXPECT_TRUE(signedIn && signedIn->status == 201);
    std::string token = json::parse(signedIn->body)["token"];
    auto pushed = client.Post("/v1/leaderboards/IO/scores", {{"Authorization", "Bearer " + token}},
                              json{{"score", score}, {"metadata", Metadata()}}.dump(), "application/json");
    EXPECT_TRUE(pushed && pushed->status == 200);
    return token;
}

int64_t Total(int port, const std::string& token) {
    httplib::Client client("127.0.0.1", port);
    auto page = client.Get("/v1/leaderboards/IO/scores", {{"Authorization", "Bearer " + token}});
    if (!page || page->status != 200) return -1;
    return json::parse(page->body)["total"];
}

TEST(ExecutableTest, StopsOnSigtermKeepsItsFileAndBacksItUpLive) {
    TempDir folder;
    std::string db = folder.File("lb.db");
    std::string token;
    {
        ServerProcess server({"--listen", "127.0.0.1:0", "--db", db}, folder.File("run1.log"));
        int port = server.WaitForPort();
        ASSERT_GT(port, 0) << server.Log();
        token = PushOne(port, 4);
        PushOne(port, 2);

        // The backup command copies the file while the server has it open.
        ASSERT_EQ(RunToEnd({"backup", "--db", db, "--to", folder.File("copy.db")}, folder.File("backup.log")),
                  0)
            << ReadFile(folder.File("backup.log"));

        EXPECT_EQ(server.Terminate(), 0) << server.Log();
        std::string log = server.Log();
        EXPECT_NE(log.find("\"event\":\"stopping\""), std::string::npos);
        EXPECT_NE(log.find("\"event\":\"stopped\""), std::string::npos);
        EXPECT_EQ(log.find(token), std::string::npos) << "no token in the log";
    }
    for (const std::string& file : {db, folder.File("copy.db")}) {
        ServerProcess server({"--listen", "127.0.0.1:0", "--db", file}, folder.File("run2.log"));
        int port = server.WaitForPort();
        ASSERT_GT(port, 0) << server.Log();
        EXPECT_EQ(Total(port, token), 2) << file << ": entries and the session survive";
        EXPECT_EQ(server.Terminate(), 0);
    }
}

TEST(ExecutableTest, BadArgumentsStopItWithAMessage) {
    TempDir folder;
    std::ofstream(folder.File("unknown-key.json")) << R"({"listen":"127.0.0.1:0","secretBackdoor":true})";
    std::ofstream(folder.File("not-json.json")) << "listen = 1";
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    for (const Case& c : std::vector<Case>{
             {{"--listen", "nowhere"}, "HOST:PORT"},
             {{"--listen", "127.0.0.1:99999"}, "0..65535"},
             {{"--bogus"}, "unknown argument"},
             {{"--threads", "many"}, "--threads"},
             {{"--db"}, "needs a value"},
             {{"--config", folder.File("absent.json")}, "cannot read"},
             {{"--config", folder.File("unknown-key.json")}, "secretBackdoor"},
             {{"--config", folder.File("not-json.json")}, "not a JSON object"},
             {{"backup", "--db", folder.File("lb.db")}, "--to"},
         }) {
        std::string log = folder.File("bad.log");
        EXPECT_EQ(RunToEnd(c.args, log), 2) << c.args[0];
        EXPECT_NE(ReadFile(log).find(c.says), std::string::npos) << ReadFile(log);
    }
    EXPECT_EQ(RunToEnd({"backup", "--db", folder.File("absent.db"), "--to", folder.File("x.db")},
                       folder.File("b.log")),
              1)
        << "a missing file to back up is an error";
    EXPECT_EQ(RunToEnd({"--help"}, folder.File("help.log")), 0);
    EXPECT_NE(ReadFile(folder.File("help.log")).find("usage"), std::string::npos);
}

TEST(ExecutableTest, ConfigFileAndFlagsDecideBoardsAndTestAccounts) {
    TempDir folder;
    std::ofstream(folder.File("config.json")) << R"({"listen":"127.0.0.1:1","boards":["Weekly"],"db":")"
                                              << folder.File("from-config.db") << R"("})";
    std::string signUp = R"({"userName":"TestAccountC0","password":"0123456789","testAccount":true})";
    for (bool allow : {false, true}) {
        std::vector<std::string> args = {"--config", folder.File("config.json"), "--listen", "127.0.0.1:0"};
        if (allow) args.push_back("--allow-test-accounts");
        ServerProcess server(args, folder.File("run.log"));
        int port = server.WaitForPort();
        ASSERT_GT(port, 0) << server.Log();
        httplib::Client client("127.0.0.1", port);
        auto made = client.Post("/v1/auth/sign-up", signUp, "application/json");
        ASSERT_TRUE(made);
        EXPECT_EQ(made->status, allow ? 201 : 403) << made->body;
        if (allow) {
            std::string token = json::parse(made->body)["token"];
            httplib::Headers auth = {{"Authorization", "Bearer " + token}};
            EXPECT_EQ(client.Get("/v1/leaderboards/Weekly/scores", auth)->status, 200);
            EXPECT_EQ(client.Get("/v1/leaderboards/IO/scores", auth)->status, 404)
                << "boards come from the config";
            EXPECT_NE(server.Log().find("test_accounts_allowed"), std::string::npos);
        }
        EXPECT_EQ(server.Terminate(), 0);
    }
    EXPECT_TRUE(std::filesystem::exists(folder.File("from-config.db")));
}

TEST(ExecutableTest, StoresInRedisWhenGivenAUrl) {
    std::string executable = RedisServerProcess::FindExecutable();
    if (executable.empty())
        GTEST_SKIP() << "redis-server is not installed (scripts/install-deps installs it)";
    TempDir folder;
    RedisServerProcess redis(executable, folder.path.string());
    std::string error;
    ASSERT_TRUE(redis.Start(error)) << error;
    std::string url = "redis://127.0.0.1:" + std::to_string(redis.Port());
    std::string token;
    for (int run = 0; run < 2; ++run) {
        ServerProcess server({"--listen", "127.0.0.1:0", "--redis", url}, folder.File("run.log"));
        int port = server.WaitForPort();
        ASSERT_GT(port, 0) << server.Log();
        auto health = httplib::Client("127.0.0.1", port).Get("/v1/health");
        ASSERT_TRUE(health);
        EXPECT_EQ(json::parse(health->body)["storage"], "redis");
        if (run == 0) token = PushOne(port, 3);
        EXPECT_EQ(Total(port, token), 1);
        if (run == 0) {
            // Redis gone: a clear 503 and a failing health check, then service again once it is back.
            redis.Stop();
            httplib::Client client("127.0.0.1", port);
            auto page = client.Get("/v1/leaderboards/IO/scores", {{"Authorization", "Bearer " + token}});
            ASSERT_TRUE(page);
            EXPECT_EQ(page->status, 503);
            EXPECT_EQ(json::parse(page->body)["error"]["code"], "storage_unavailable");
            EXPECT_EQ(page->get_header_value("Retry-After"), "1");
            EXPECT_EQ(client.Get("/v1/health")->status, 503);
            ASSERT_TRUE(redis.Start(error)) << error;
            EXPECT_EQ(client.Get("/v1/health")->status, 200);
            EXPECT_EQ(Total(port, token), 1) << "the session and the entry came back with Redis's file";
            EXPECT_NE(server.Log().find("storage_failed"), std::string::npos);
        }
        EXPECT_EQ(server.Terminate(), 0);
    }
    ServerProcess unreachable({"--listen", "127.0.0.1:0", "--redis", "redis://:secret-word@127.0.0.1:1"},
                              folder.File("bad.log"));
    EXPECT_EQ(unreachable.Wait(), 1);
    EXPECT_NE(unreachable.Log().find("cannot connect"), std::string::npos);
    EXPECT_EQ(unreachable.Log().find("secret-word"), std::string::npos) << "the Redis password is not logged";
}

}  // namespace
