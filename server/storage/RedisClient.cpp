/*
 * Sends Redis commands over hiredis to the node that holds a key and turns lost connections and
 * error replies into StoreError. Command and Script both go through Run, which picks a node,
 * borrows a connection from that node's pool, gives it back and follows redirections. The client's
 * mutex guards the node map, slot map and script hashes, and each Node has its own mutex for its
 * pool. Neither is held while connecting or waiting for a reply.
 */
#include "server/storage/RedisClient.h"

#include <hiredis/hiredis.h>

#include <stdexcept>

#include "server/core/ServiceError.h"

namespace leaderboard {

namespace {

std::string ErrorText(const redisReply* reply) {
    return std::string(reply->str, reply->len);
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

// Cuts the URL from the outside in: credentials, then database, then port, and what remains is the
// host. After the scheme, u:p@cache:6380/2 gives user u, password p, database 2, port 6380 and
// host cache. An absent part keeps its default.
RedisAddress RedisAddress::Parse(const std::string& url) {
    const std::string scheme = "redis://";
    if (!StartsWith(url, scheme.c_str())) throw std::runtime_error("redis: the URL must start with redis://");
    RedisAddress address;
    std::string rest = url.substr(scheme.size());
    // The last '@' ends the credentials, so a password may contain '@'. Cutting them off first
    // also keeps a '/' or ':' in the password away from the searches below.
    if (auto at = rest.rfind('@'); at != std::string::npos) {
        std::string credentials = rest.substr(0, at);
        rest = rest.substr(at + 1);
        auto colon = credentials.find(':');
        if (colon == std::string::npos)
            throw std::runtime_error("redis: credentials must read user:password or :password");
        address.user = credentials.substr(0, colon);
        address.password = credentials.substr(colon + 1);
    }
    if (auto slash = rest.find('/'); slash != std::string::npos) {
        std::string db = rest.substr(slash + 1);
        rest = rest.substr(0, slash);
        if (!db.empty()) {
            try {
                address.db = std::stoi(db);
            } catch (const std::exception&) {
                throw std::runtime_error("redis: the database must be a number");
            }
        }
    }
    if (auto colon = rest.rfind(':'); colon != std::string::npos) {
        try {
            address.port = std::stoi(rest.substr(colon + 1));
        } catch (const std::exception&) {
            throw std::runtime_error("redis: the port must be a number");
        }
        rest = rest.substr(0, colon);
    }
    if (!rest.empty()) address.host = rest;
    if (address.port < 1 || address.port > 65535) throw std::runtime_error("redis: port out of range");
    return address;
}

RedisReply::~RedisReply() {
    if (reply) freeReplyObject(reply);
}

// One node's pool of connections.
class RedisClient::Node {
public:
    Node(const RedisAddress& address, std::string host, int port, int size)
        : address(address), host(std::move(host)), port(port), size(size) {}
    ~Node() {
        for (redisContext* context : idle)
            redisFree(context);
    }

    // Hands out an idle connection, opens one while fewer than size exist, or waits for room. Each
    // connection taken must go back through Release, or its place in the pool is lost.
    redisContext* Acquire() {
        std::unique_lock lock(mutex);
        ready.wait(lock, [&] { return !idle.empty() || opened < size; });
        if (!idle.empty()) {
            redisContext* context = idle.back();
            idle.pop_back();
            return context;
        }
        // The place is taken before the lock is dropped: otherwise two threads could both see
        // opened at size - 1 and both connect, leaving one connection too many.
        ++opened;
        lock.unlock();
        try {
            return Connect();
        } catch (...) {
            lock.lock();
            --opened;
            ready.notify_one();
            throw;
        }
    }

    // Closes the idle connections: after one is found dead, the rest most likely are too.
    void DropIdle() {
        std::lock_guard lock(mutex);
        for (redisContext* context : idle)
            redisFree(context);
        // Connections in use stay counted until Release: with 8 opened and 5 idle, 3 remain. This
        // must come before clear(), which sets the size to zero.
        opened -= static_cast<int>(idle.size());
        idle.clear();
        ready.notify_all();
    }

    // A broken connection is closed, not pooled.
    void Release(redisContext* context) {
        {
            // hiredis leaves err set after an I/O or protocol error, and the context cannot be
            // used again. Either branch makes room for one waiter, so one notification is enough.
            std::lock_guard lock(mutex);
            if (context->err) {
                redisFree(context);
                --opened;
            } else {
                idle.push_back(context);
            }
        }
        ready.notify_one();
    }

private:
    // Returns a context already authenticated and on the right database, so pooled connections
    // need no further setup. On failure it frees the context itself, since the caller only
    // receives an exception.
    redisContext* Connect() {
        timeval timeout{2, 0};
        redisContext* context = redisConnectWithTimeout(host.c_str(), port, timeout);
        if (!context || context->err) {
            std::string reason = context ? context->errstr : "out of memory";
            if (context) redisFree(context);
            throw StoreError("redis: cannot connect to " + host + ":" + std::to_string(port) + ": " + reason);
        }
        redisSetTimeout(context, timeout);
        auto check = [&](std::vector<std::string> args, const char* what) {
            std::vector<const char*> argv;
            std::vector<size_t> lengths;
            for (const auto& arg : args) {
                argv.push_back(arg.data());
                lengths.push_back(arg.size());
            }
            RedisReply reply(static_cast<redisReply*>(
                redisCommandArgv(context, static_cast<int>(argv.size()), argv.data(), lengths.data())));
            if (!reply.get() || reply->type == REDIS_REPLY_ERROR) {
                std::string reason = reply.get() ? ErrorText(reply.get()) : context->errstr;
                redisFree(context);
                throw StoreError(std::string("redis: ") + what + " failed: " + reason);
            }
        };
        if (!address.password.empty()) {
            if (address.user.empty())
                check({"AUTH", address.password}, "AUTH");
            else
                check({"AUTH", address.user, address.password}, "AUTH");
        }
        if (address.db != 0) check({"SELECT", std::to_string(address.db)}, "SELECT");
        return context;
    }

    // Refers to the client's own address, which is declared before the node map and so outlives
    // the nodes.
    const RedisAddress& address;
    std::string host;
    int port;
    int size;
    std::mutex mutex;
    std::condition_variable ready;
    std::vector<redisContext*> idle;
    int opened = 0;
};

RedisClient::RedisClient(RedisAddress address, int connectionsPerNode)
    : address(std::move(address)), connectionsPerNode(connectionsPerNode) {}

RedisClient::~RedisClient() = default;

// Keys with the same hash tag share a slot: board:{x}:rank and board:{x}:state both hash just x.
// An empty tag, as in a{}b, or an unclosed one hashes the whole key.
int RedisClient::Slot(const std::string& key) {
    // The hash tag: the text between the first '{' and the next '}', when not empty.
    std::string_view hashed = key;
    if (auto open = key.find('{'); open != std::string::npos) {
        auto close = key.find('}', open + 1);
        if (close != std::string::npos && close > open + 1)
            hashed = std::string_view(key).substr(open + 1, close - open - 1);
    }
    // CRC16-CCITT (XModem), as Redis Cluster uses.
    uint16_t crc = 0;
    // Each byte enters at the top of the register and is shifted through bit by bit. The key a
    // gives 0x7C87, which is 31879, and modulo 16384 that is slot 15495.
    for (unsigned char c : hashed) {
        crc ^= static_cast<uint16_t>(c) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : crc << 1;
    }
    return crc % 16384;
}

// Creates a node's pool on first use, without connecting. Nodes are never removed and sit behind
// unique_ptr, so the returned reference stays valid after the lock is released, for as long as the
// client lives.
RedisClient::Node& RedisClient::NodeFor(const std::string& hostPort) {
    std::lock_guard lock(mutex);
    auto it = nodes.find(hostPort);
    if (it == nodes.end()) {
        auto colon = hostPort.rfind(':');
        std::string host = hostPort.substr(0, colon);
        int port = std::stoi(hostPort.substr(colon + 1));
        it = nodes.emplace(hostPort, std::make_unique<Node>(address, host, port, connectionsPerNode)).first;
    }
    return *it->second;
}

std::string RedisClient::HostPortFor(const std::string& routingKey) {
    std::lock_guard lock(mutex);
    if (!routingKey.empty() && !slotOwners.empty()) {
        const std::string& owner = slotOwners[static_cast<size_t>(Slot(routingKey))];
        if (!owner.empty()) return owner;
    }
    return address.host + ":" + std::to_string(address.port);
}

RedisReply RedisClient::Run(const std::string& routingKey, const std::vector<std::string>& args,
                            bool allowError) {
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const auto& arg : args) {
        argv.push_back(arg.data());
        lengths.push_back(arg.size());
    }
    std::string hostPort = HostPortFor(routingKey);
    bool asking = false;
    bool reconnected = false;
    // Reconnects and redirections share these five attempts, so nodes that keep pointing at each
    // other cannot loop forever.
    for (int attempt = 0; attempt < 5; ++attempt) {
        Node& node = NodeFor(hostPort);
        redisContext* context = node.Acquire();
        // ASKING holds only for the next command on the same connection, so it goes out right
        // before the command, on the context just acquired.
        if (asking) {
            const char* askingArg = "ASKING";
            freeReplyObject(redisCommand(context, askingArg));
        }
        RedisReply reply(static_cast<redisReply*>(
            redisCommandArgv(context, static_cast<int>(argv.size()), argv.data(), lengths.data())));
        std::string lost = reply.get() ? "" : (context->errstr[0] ? context->errstr : "connection lost");
        // Returned before a redirection is handled: LearnSlots takes a connection too, and with a
        // pool of one, holding this one could block it forever.
        node.Release(context);
        if (!reply.get()) {
            // A pooled connection may have died with a server restart: one more try on a fresh one.
            if (!reconnected) {
                reconnected = true;
                node.DropIdle();
                continue;
            }
            throw StoreError("redis: " + args[0] + ": " + lost);
        }
        if (reply->type != REDIS_REPLY_ERROR) return reply;
        std::string error = ErrorText(reply.get());
        bool moved = StartsWith(error, "MOVED ");
        if (moved || StartsWith(error, "ASK ")) {
            // "MOVED <slot> <host>:<port>"
            auto space = error.find(' ', error.find(' ') + 1);
            hostPort = error.substr(space + 1);
            // ASK covers a slot being migrated and applies to this command alone, so the slot map
            // stays as it is.
            asking = !moved;
            if (moved) LearnSlots(hostPort);
            continue;
        }
        if (allowError) return reply;
        throw StoreError("redis: " + args[0] + ": " + error);
    }
    throw StoreError("redis: " + args[0] + ": too many cluster redirections");
}

// Builds the new map aside and swaps it in at the end, so a failed read leaves the old one in
// place. The caller must not hold the mutex, because NodeFor locks it.
void RedisClient::LearnSlots(const std::string& hostPort) {
    std::vector<std::string> owners(16384);
    try {
        Node& node = NodeFor(hostPort);
        redisContext* context = node.Acquire();
        RedisReply reply(static_cast<redisReply*>(redisCommand(context, "CLUSTER SLOTS")));
        node.Release(context);
        if (!reply.get() || reply->type != REDIS_REPLY_ARRAY) return;
        // Each range: start, end, then the master as [host, port, id, ...].
        for (size_t i = 0; i < reply->elements; ++i) {
            redisReply* range = reply->element[i];
            if (range->type != REDIS_REPLY_ARRAY || range->elements < 3) continue;
            redisReply* master = range->element[2];
            if (master->type != REDIS_REPLY_ARRAY || master->elements < 2) continue;
            std::string host(master->element[0]->str, master->element[0]->len);
            std::string owner = host + ":" + std::to_string(master->element[1]->integer);
            // Range ends are inclusive: 0 to 5460 fills 5461 entries. The 16384 bound keeps a
            // larger end from writing past the vector.
            for (long long slot = range->element[0]->integer;
                 slot <= range->element[1]->integer && slot < 16384; ++slot)
                owners[static_cast<size_t>(slot)] = owner;
        }
    } catch (const StoreError&) {
        return;  // the redirection alone still gets the command through
    }
    std::lock_guard lock(mutex);
    slotOwners = std::move(owners);
}

RedisReply RedisClient::Command(const std::string& routingKey, const std::vector<std::string>& args) {
    return Run(routingKey, args, false);
}

// Tries the cached SHA first, sends the full source on NOSCRIPT, and throws on other script
// errors. In a cluster the keys must share one slot, since only the first one picks the node.
RedisReply RedisClient::Script(const std::string& source, const std::vector<std::string>& keys,
                               const std::vector<std::string>& args) {
    std::string sha;
    {
        std::lock_guard lock(mutex);
        sha = scriptShas[source];
    }
    auto call = [&](const char* verb, const std::string& body) {
        std::vector<std::string> argv = {verb, body, std::to_string(keys.size())};
        argv.insert(argv.end(), keys.begin(), keys.end());
        argv.insert(argv.end(), args.begin(), args.end());
        return Run(keys.empty() ? std::string() : keys[0], argv, true);
    };
    if (!sha.empty()) {
        RedisReply reply = call("EVALSHA", sha);
        if (reply->type != REDIS_REPLY_ERROR) return reply;
        if (!StartsWith(ErrorText(reply.get()), "NOSCRIPT"))
            throw StoreError("redis: script: " + ErrorText(reply.get()));
    }
    // EVAL caches the script on the node that ran it; learn its SHA for next time.
    RedisReply reply = call("EVAL", source);
    if (reply->type == REDIS_REPLY_ERROR) throw StoreError("redis: script: " + ErrorText(reply.get()));
    // The SHA depends only on the source, so one learned from one node serves for all. A node that
    // lacks the script answers NOSCRIPT, and the EVAL above loads it there.
    if (sha.empty()) {
        RedisReply loaded = Run(keys.empty() ? std::string() : keys[0], {"SCRIPT", "LOAD", source}, false);
        if (loaded->type == REDIS_REPLY_STRING) {
            std::lock_guard lock(mutex);
            scriptShas[source] = std::string(loaded->str, loaded->len);
        }
    }
    return reply;
}

}  // namespace leaderboard
