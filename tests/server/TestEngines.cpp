#include "tests/server/TestEngines.h"

#include <stdexcept>

#include "server/storage/RedisStore.h"
#include "server/storage/SqliteStore.h"
#include "tests/server/RedisServerProcess.h"

namespace {

class SqliteEngine : public TestEngine {
public:
    explicit SqliteEngine(std::string path) : path(std::move(path)) { Restart(); }
    leaderboard::Store& GetStore() override { return *store; }
    void Restart() override {
        store.reset();
        store = std::make_unique<leaderboard::SqliteStore>(leaderboard::SqliteStore::Options{path});
    }

private:
    std::string path;
    std::unique_ptr<leaderboard::SqliteStore> store;
};

class RedisEngine : public TestEngine {
public:
    RedisEngine(const std::string& executable, const std::string& folder) : server(executable, folder) {}
    bool Start(std::string& error) {
        if (!server.Start(error)) return false;
        Open();
        return true;
    }
    leaderboard::Store& GetStore() override { return *store; }
    // Stops the server, which writes its append-only file, and starts it again over the same folder.
    void Restart() override {
        store.reset();
        server.Stop();
        std::string error;
        if (!server.Start(error)) throw std::runtime_error(error);
        Open();
    }

private:
    void Open() {
        leaderboard::RedisAddress address;
        address.port = server.Port();
        store = std::make_unique<leaderboard::RedisStore>(address, 4);
    }
    RedisServerProcess server;
    std::unique_ptr<leaderboard::RedisStore> store;
};

}  // namespace

std::unique_ptr<TestEngine> MakeTestEngine(const std::string& name, const std::string& folder,
                                           std::string& skipReason) {
    if (name == "sqlite") return std::make_unique<SqliteEngine>(folder + "/leaderboard.db");
    if (name == "redis") {
        std::string executable = RedisServerProcess::FindExecutable();
        if (executable.empty()) {
            skipReason =
                "redis-server is not installed (scripts/install-deps installs it): Redis cases skipped";
            return nullptr;
        }
        auto engine = std::make_unique<RedisEngine>(executable, folder);
        std::string error;
        if (!engine->Start(error)) throw std::runtime_error(error);
        return engine;
    }
    skipReason = "unknown engine " + name;
    return nullptr;
}
