/*
 * Builds a storage engine by name for the tests and lets them close and reopen it over the same
 * data. The SQLite engine is just a store on a file, while the Redis ones also run server
 * processes, which must be up before a store connects. MakeTestEngine therefore constructs a Redis
 * engine, calls its Start and hands it out only once that succeeds. Restart replaces the store
 * object, so a reference from GetStore is valid only until the next Restart and must be fetched
 * again.
 */
#include "tests/server/TestEngines.h"

#include <fcntl.h>
#include <hiredis/hiredis.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "server/storage/RedisStore.h"
#include "server/storage/SqliteStore.h"
#include "tests/server/RedisServerProcess.h"

namespace {

class SqliteEngine : public TestEngine {
public:
    explicit SqliteEngine(std::string path) : path(std::move(path)) { Restart(); }
    leaderboard::Store& GetStore() override { return *store; }
    void Restart() override {
        // The old store is destroyed first: assigning the new one directly would open the file a
        // second time while the old store still had it open.
        store.reset();
        store = std::make_unique<leaderboard::SqliteStore>(leaderboard::SqliteStore::Options{path});
    }

private:
    std::string path;
    std::unique_ptr<leaderboard::SqliteStore> store;
};

class RedisEngine : public TestEngine {
public:
    // Nothing runs yet after construction: `store` stays null until Start has succeeded, so
    // GetStore must not be called before that.
    RedisEngine(const std::string& executable, const std::string& folder) : server(executable, folder) {}
    bool Start(std::string& error) {
        if (!server.Start(error)) return false;
        Open();
        return true;
    }
    leaderboard::Store& GetStore() override { return *store; }
    // Stops the server, which writes its append-only file, and starts it again over the same folder.
    void Restart() override {
        // The client goes before its server, so no store is left holding connections to a stopped
        // process.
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
    // Declared before `store` and so destroyed after it: the client is gone before the server
    // object is.
    RedisServerProcess server;
    std::unique_ptr<leaderboard::RedisStore> store;
};

// Three masters sharing the slots, so boards and players land on different nodes and every command that
// goes to the wrong one comes back as a redirection.
class RedisClusterEngine : public TestEngine {
public:
    // Each node needs a folder of its own, because all three are given the same config file name,
    // nodes.conf.
    RedisClusterEngine(const std::string& executable, const std::string& folder) {
        for (int i = 0; i < 3; ++i) {
            std::string dir = folder + "/node" + std::to_string(i);
            std::filesystem::create_directories(dir);
            nodes.push_back(std::make_unique<RedisServerProcess>(
                executable, dir,
                std::vector<std::string>{"--cluster-enabled", "yes", "--cluster-config-file", "nodes.conf",
                                         "--cluster-node-timeout", "5000"}));
        }
    }
    bool Start(std::string& error) {
        for (auto& node : nodes)
            if (!node->Start(error)) return false;
        // A third of the slots to each node, then the first introduces itself to the others.
        for (size_t i = 0; i < nodes.size(); ++i) {
            // Multiplying before dividing leaves no gap or overlap: the ranges are 0-5460,
            // 5461-10921 and 10922-16383. Dividing first would give 5461 slots to each node and
            // leave slot 16383 without an owner.
            int first = static_cast<int>(i) * 16384 / 3;
            int last = static_cast<int>(i + 1) * 16384 / 3 - 1;
            if (!Ask(nodes[i]->Port(),
                     {"CLUSTER", "ADDSLOTSRANGE", std::to_string(first), std::to_string(last)}) ||
                (i > 0 && !Ask(nodes[0]->Port(),
                               {"CLUSTER", "MEET", "127.0.0.1", std::to_string(nodes[i]->Port())}))) {
                error = "could not form the Redis cluster";
                return false;
            }
        }
        // An accepted MEET only begins the handshake, so the nodes may not know each other or the
        // full slot map yet. The store is opened once all of them report a working cluster.
        if (!WaitUntilServing(error)) return false;
        Open();
        return true;
    }
    leaderboard::Store& GetStore() override { return *store; }
    // Slots are not assigned again here, since each node reads its share back from nodes.conf in
    // its folder. All nodes stop before the first one starts, so the whole cluster goes down, not
    // one node at a time.
    void Restart() override {
        store.reset();
        for (auto& node : nodes)
            node->Stop();
        std::string error;
        for (auto& node : nodes)
            if (!node->Start(error)) throw std::runtime_error(error);
        if (!WaitUntilServing(error)) throw std::runtime_error(error);
        Open();
    }

private:
    // Sends one command over a connection of its own and returns true only for a reply that is not
    // an error. A failed connection, a timeout or a refused command all give false.
    static bool Ask(int port, const std::vector<std::string>& args) {
        timeval timeout{2, 0};
        redisContext* context = redisConnectWithTimeout("127.0.0.1", port, timeout);
        bool ok = false;
        if (context && !context->err) {
            std::vector<const char*> argv;
            std::vector<size_t> lengths;
            for (const auto& arg : args) {
                argv.push_back(arg.data());
                lengths.push_back(arg.size());
            }
            auto* reply = static_cast<redisReply*>(
                redisCommandArgv(context, static_cast<int>(argv.size()), argv.data(), lengths.data()));
            ok = reply && reply->type != REDIS_REPLY_ERROR;
            if (reply) freeReplyObject(reply);
        }
        // hiredis can return a context that carries an error, and that one has to be freed too.
        if (context) redisFree(context);
        return ok;
    }
    // Every node reports the cluster whole (30 s at most, for a machine busy with other tests); the
    // introductions are repeated each second, as a handshake can be lost on a loaded machine.
    bool WaitUntilServing(std::string& error) {
        for (int attempt = 0; attempt < 600; ++attempt) {
            // Twenty attempts with 50 ms sleeps make up the second between introductions. Attempt
            // 0 is left out because Start has only just sent them.
            if (attempt > 0 && attempt % 20 == 0)
                for (size_t i = 1; i < nodes.size(); ++i)
                    Ask(nodes[0]->Port(), {"CLUSTER", "MEET", "127.0.0.1", std::to_string(nodes[i]->Port())});
            bool ok = true;
            for (auto& node : nodes) {
                timeval timeout{1, 0};
                redisContext* context = redisConnectWithTimeout("127.0.0.1", node->Port(), timeout);
                auto* reply = context && !context->err
                                  ? static_cast<redisReply*>(redisCommand(context, "CLUSTER INFO"))
                                  : nullptr;
                // One node that is unreachable or not ready makes the whole attempt fail, since
                // nodes learn of each other at different times and the first may report ok before
                // the rest.
                ok = ok && reply && reply->type == REDIS_REPLY_STRING &&
                     std::string(reply->str, reply->len).find("cluster_state:ok") != std::string::npos;
                if (reply) freeReplyObject(reply);
                if (context) redisFree(context);
            }
            if (ok) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        error = "the Redis cluster did not come up";
        return false;
    }
    void Open() {
        leaderboard::RedisAddress address;
        // Only the first node's address is given. Keys in slots of the other two are reached
        // through the redirections it answers with.
        address.port = nodes[0]->Port();
        store = std::make_unique<leaderboard::RedisStore>(address, 4);
    }
    std::vector<std::unique_ptr<RedisServerProcess>> nodes;
    std::unique_ptr<leaderboard::RedisStore> store;
};

}  // namespace

// Also accepts "redisCluster". A missing redis-server or an unknown name gives null with a reason,
// so the caller can skip; a server that is installed but fails to start throws instead, so a real
// failure does not pass as a skip.
std::unique_ptr<TestEngine> MakeTestEngine(const std::string& name, const std::string& folder,
                                           std::string& skipReason) {
    if (name == "sqlite") return std::make_unique<SqliteEngine>(folder + "/leaderboard.db");
    if (name == "redis" || name == "redisCluster") {
        std::string executable = RedisServerProcess::FindExecutable();
        if (executable.empty()) {
            skipReason =
                "redis-server is not installed (scripts/install-deps installs it): Redis cases skipped";
            return nullptr;
        }
        if (name == "redisCluster") {
            auto engine = std::make_unique<RedisClusterEngine>(executable, folder);
            std::string error;
            if (!engine->Start(error)) throw std::runtime_error(error);
            return engine;
        }
        auto engine = std::make_unique<RedisEngine>(executable, folder);
        std::string error;
        if (!engine->Start(error)) throw std::runtime_error(error);
        return engine;
    }
    skipReason = "unknown engine " + name;
    return nullptr;
}
