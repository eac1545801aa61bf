#pragma once
// The leaderboard server's service core behind its HTTP front, in this process on a loopback port, over
// a SQLite file in a folder of the test's. Its clock is turned by hand. It can be stopped and started
// again on the same file, as a server going down and coming back.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "server/core/AccountService.h"
#include "server/core/Clock.h"
#include "server/core/LeaderboardService.h"
#include "server/core/Logger.h"
#include "server/core/ServiceConfig.h"
#include "server/http/HttpFront.h"
#include "server/storage/SqliteStore.h"

class LoopbackLeaderboard {
public:
    // `listenPort` 0: any free port.
    explicit LoopbackLeaderboard(std::filesystem::path database,
                                 leaderboard::ServiceConfig settings = Defaults(), int listenPort = 0)
        : file(std::move(database)), config(std::move(settings)), port(listenPort) {
        Start();
    }
    ~LoopbackLeaderboard() { Stop(); }

    // Cheap password hashes and fresh pages: tests make many accounts and read right after writing.
    static leaderboard::ServiceConfig Defaults() {
        leaderboard::ServiceConfig c;
        c.argon2OpsLimit = 1;
        c.argon2MemLimitBytes = 8192;
        c.pageCacheMilliseconds = 0;
        return c;
    }

    // Listens on the port it had before, when it had one.
    void Start() {
        if (front) return;
        store = std::make_unique<leaderboard::SqliteStore>(leaderboard::SqliteStore::Options{file.string()});
        accounts = std::make_unique<leaderboard::AccountService>(*store, config, clock, log);
        leaderboards =
            std::make_unique<leaderboard::LeaderboardService>(*store, *accounts, config, clock, log);
        front = std::make_unique<leaderboard::HttpFront>(*accounts, *leaderboards, *store, config, log);
        const int bound = front->Bind("127.0.0.1", port);
        if (bound <= 0) {
            ADD_FAILURE() << "cannot listen on loopback port " << port;
            front.reset();
            return;
        }
        port = bound;
        runner = std::thread([this] { front->Run(); });
        // A stop that comes before the server listens is lost: wait until it answers.
        httplib::Client client("127.0.0.1", port);
        for (int attempt = 0; attempt < 500 && !client.Get("/v1/health"); ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    void Stop() {
        if (!front) return;
        front->Stop();
        runner.join();
        front.reset();
        leaderboards.reset();
        accounts.reset();
        store.reset();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    int Port() const { return port; }
    leaderboard::ManualClock clock;

private:
    std::filesystem::path file;
    leaderboard::ServiceConfig config;
    leaderboard::Logger log{[](const std::string&) {}};
    std::unique_ptr<leaderboard::SqliteStore> store;
    std::unique_ptr<leaderboard::AccountService> accounts;
    std::unique_ptr<leaderboard::LeaderboardService> leaderboards;
    std::unique_ptr<leaderboard::HttpFront> front;
    std::thread runner;
    int port = 0;
};
