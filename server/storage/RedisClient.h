#pragma once
// A thread-safe Redis client over hiredis: pooled connections per node, commands as argument vectors
// (binary-safe, never formatted text), scripts by SHA with a fallback to the full text. Talks to a single
// server or a Redis Cluster: a MOVED or ASK reply sends the command to the node named, and a MOVED makes
// the client read the whole slot map, so later commands go straight to their node.
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct redisContext;
struct redisReply;

namespace leaderboard {

// The parts of a redis:// URL: redis://[[user]:password@]host[:port][/db].
struct RedisAddress {
    std::string host = "127.0.0.1";
    int port = 6379;
    std::string user;
    std::string password;
    int db = 0;
    // Throws std::runtime_error for a URL it cannot read; the message never repeats the password.
    static RedisAddress Parse(const std::string& url);
};

// A reply, freed when it goes out of scope.
class RedisReply {
public:
    explicit RedisReply(redisReply* reply) : reply(reply) {}
    ~RedisReply();
    RedisReply(RedisReply&& other) noexcept : reply(other.reply) { other.reply = nullptr; }
    RedisReply(const RedisReply&) = delete;
    RedisReply& operator=(const RedisReply&) = delete;
    redisReply* operator->() const { return reply; }
    redisReply* get() const { return reply; }

private:
    redisReply* reply;
};

class RedisClient {
public:
    RedisClient(RedisAddress address, int connectionsPerNode);
    ~RedisClient();

    // Runs a command on the node holding `routingKey` (empty: any node). Throws StoreError on a lost
    // connection or an error reply.
    RedisReply Command(const std::string& routingKey, const std::vector<std::string>& args);
    // EVALSHA, or EVAL where the server does not have the script yet. KEYS[1] routes the call.
    RedisReply Script(const std::string& source, const std::vector<std::string>& keys,
                      const std::vector<std::string>& args);

    // The cluster slot of a key, hash tags included.
    static int Slot(const std::string& key);

private:
    class Node;
    RedisReply Run(const std::string& routingKey, const std::vector<std::string>& args, bool allowError);
    Node& NodeFor(const std::string& hostPort);
    std::string HostPortFor(const std::string& routingKey);

    RedisAddress address;
    int connectionsPerNode;
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<Node>> nodes;
    void LearnSlots(const std::string& hostPort);
    std::vector<std::string> slotOwners;  // by slot, from CLUSTER SLOTS after the first MOVED; empty before
    std::map<std::string, std::string> scriptShas;
};

}  // namespace leaderboard
