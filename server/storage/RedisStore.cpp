#include "server/storage/RedisStore.h"

#include <hiredis/hiredis.h>

#include <nlohmann/json.hpp>

#include "server/core/ServiceError.h"

namespace leaderboard {

namespace {

// How long a deleted player's entries stay barred from coming back: longer than any request in flight.
constexpr const char* kTombstoneSeconds = "3600";

std::string AccountKey(const std::string& playerId) {
    return "acct:{" + playerId + "}";
}
std::string SessionsKey(const std::string& playerId) {
    return "sessions:{" + playerId + "}";
}
std::string SessionKey(const std::string& tokenHash) {
    return "sess:" + tokenHash;
}
std::string UserKey(const std::string& userKey) {
    return "user:" + userKey;
}
std::string DeviceKey(const std::string& deviceHash) {
    return "dev:" + deviceHash;
}
std::string RankKey(const std::string& board) {
    return "board:{" + board + "}:rank";
}
std::string EntriesKey(const std::string& board) {
    return "board:{" + board + "}:entries";
}
std::string SeqKey(const std::string& board) {
    return "board:{" + board + "}:seq";
}
std::string GoneKey(const std::string& board, const std::string& playerId) {
    return "board:{" + board + "}:gone:" + playerId;
}

// Members of the rank set read "<2^52-1-seq as 14 hex digits>:<player id>": among equal scores the set
// lists members in reverse byte order, so the smallest sequence, who got there first, comes first.
const char* const kSubmitScript = R"lua(
if redis.call('EXISTS', KEYS[4]) == 1 then return {'gone'} end
local packed = redis.call('HGET', KEYS[2], ARGV[1])
local score = tonumber(ARGV[2])
local now = tonumber(ARGV[4])
local perMinute = tonumber(ARGV[5])
local exempt = ARGV[8] == '1'
local previous, allowance, at, seq, member = 0, perMinute, tonumber(ARGV[7]), nil, nil
if packed then
  local e = cjson.decode(packed)
  previous = tonumber(e.s)
  allowance = tonumber(e.a)
  at = tonumber(e.t)
  seq = e.q
  member = e.m
end
local available = math.min(tonumber(ARGV[6]), allowance + perMinute * (math.max(0, now - at) / 60000.0))
local rise = math.max(0, score - previous)
if not exempt and rise > available then
  return {'refused', string.format('%d', previous), string.format('%.17g', available)}
end
local after = available
if not exempt then after = available - rise end
if not packed or score ~= previous then
  local nextSeq = redis.call('INCR', KEYS[3])
  if member then redis.call('ZREM', KEYS[1], member) end
  seq = string.format('%d', nextSeq)
  member = string.format('%014x', 4503599627370495 - nextSeq) .. ':' .. ARGV[1]
end
redis.call('ZADD', KEYS[1], ARGV[2], member)
redis.call('HSET', KEYS[2], ARGV[1], cjson.encode({s = ARGV[2], q = seq, m = member, d = ARGV[3],
  a = string.format('%.17g', after), t = ARGV[4], n = ARGV[9]}))
return {'stored', string.format('%d', previous)}
)lua";

const char* const kPageScript = R"lua(
local total = redis.call('ZCARD', KEYS[1])
local first = tonumber(ARGV[1])
local members = redis.call('ZREVRANGE', KEYS[1], first, first + tonumber(ARGV[2]) - 1)
local result = {string.format('%d', total)}
if #members == 0 then return result end
local ids = {}
for i, member in ipairs(members) do ids[i] = string.sub(member, 16) end
local packed = redis.call('HMGET', KEYS[2], unpack(ids))
for i = 1, #ids do
  result[#result + 1] = ids[i]
  result[#result + 1] = packed[i] or ''
end
return result
)lua";

const char* const kEntryScript = R"lua(
local packed = redis.call('HGET', KEYS[2], ARGV[1])
if not packed then return false end
local rank = redis.call('ZREVRANK', KEYS[1], cjson.decode(packed).m)
if not rank then return false end
return {string.format('%d', rank), packed}
)lua";

const char* const kRemoveScript = R"lua(
redis.call('SET', KEYS[3], '1', 'EX', ARGV[2])
local packed = redis.call('HGET', KEYS[2], ARGV[1])
if packed then
  redis.call('ZREM', KEYS[1], cjson.decode(packed).m)
  redis.call('HDEL', KEYS[2], ARGV[1])
end
return 1
)lua";

// Keeps the player's session list to its live, newest sessions; returns the hashes dropped.
const char* const kSessionScript = R"lua(
local now = tonumber(ARGV[3])
local dropped = redis.call('ZRANGEBYSCORE', KEYS[1], '-inf', ARGV[3])
redis.call('ZREMRANGEBYSCORE', KEYS[1], '-inf', ARGV[3])
redis.call('ZADD', KEYS[1], ARGV[2], ARGV[1])
local over = redis.call('ZCARD', KEYS[1]) - tonumber(ARGV[4])
if over > 0 then
  for _, hash in ipairs(redis.call('ZRANGE', KEYS[1], 0, over - 1)) do dropped[#dropped + 1] = hash end
  redis.call('ZREMRANGEBYRANK', KEYS[1], 0, over - 1)
end
local last = redis.call('ZREVRANGE', KEYS[1], 0, 0, 'WITHSCORES')
local ttl = tonumber(last[2]) - now
if ttl > 0 then redis.call('PEXPIRE', KEYS[1], string.format('%d', ttl)) end
return dropped
)lua";

const char* const kDeleteIfOwnedScript = R"lua(
if redis.call('GET', KEYS[1]) == ARGV[1] then return redis.call('DEL', KEYS[1]) end
return 0
)lua";

std::string Text(const redisReply* reply) {
    if (reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS)
        return std::string(reply->str, reply->len);
    if (reply->type == REDIS_REPLY_INTEGER) return std::to_string(reply->integer);
    return {};
}

int64_t Number(const std::string& text) {
    try {
        return std::stoll(text);
    } catch (const std::exception&) {
        throw StoreError("redis: expected a number, read \"" + text.substr(0, 32) + "\"");
    }
}

// The packed entry a board's hash holds for a player.
Entry ReadEntry(const std::string& playerId, const std::string& packed) {
    auto e = nlohmann::json::parse(packed, nullptr, false);
    if (!e.is_object() || !e.contains("s") || !e.contains("d"))
        throw StoreError("redis: a damaged entry for player " + playerId);
    return Entry{playerId, e.value("n", ""), 0, Number(e["s"].get<std::string>()), e["d"].get<std::string>()};
}

}  // namespace

RedisStore::RedisStore(const RedisAddress& address, int connections)
    : client(std::make_unique<RedisClient>(address, connections)) {
    // Fail at start, not at the first player, when the server cannot be reached.
    client->Command("", {"PING"});
}

bool RedisStore::Ping() {
    try {
        return Text(client->Command("", {"PING"}).get()) == "PONG";
    } catch (const StoreError&) {
        return false;
    }
}

bool RedisStore::CreateAccount(const Account& account) {
    // The account first, then its indexes: a crash between leaves an unreachable hash, never a user name
    // taken by nobody.
    std::string key = AccountKey(account.playerId);
    RedisReply made = client->Command(key, {"HSETNX", key, "n", account.playerName});
    if (made->integer == 0) return false;
    client->Command(
        key, {"HSET", key, "u", account.userName, "k", account.userKey, "p", account.passwordHash, "d",
              account.deviceHash, "c", std::to_string(account.createdAtMs), "t", account.isTest ? "1" : "0"});
    auto claim = [&](const std::string& indexKey) {
        return client->Command(indexKey, {"SET", indexKey, account.playerId, "NX"})->type != REDIS_REPLY_NIL;
    };
    bool userClaimed = false;
    if (!account.userKey.empty()) {
        userClaimed = claim(UserKey(account.userKey));
        if (!userClaimed) {
            client->Command(key, {"DEL", key});
            return false;
        }
    }
    if (!account.deviceHash.empty() && !claim(DeviceKey(account.deviceHash))) {
        if (userClaimed) DeleteIndexIfOwned(UserKey(account.userKey), account.playerId);
        client->Command(key, {"DEL", key});
        return false;
    }
    return true;
}

std::optional<Account> RedisStore::FindAccount(const std::string& playerId) {
    std::string key = AccountKey(playerId);
    RedisReply reply = client->Command(key, {"HGETALL", key});
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements == 0) return std::nullopt;
    Account account;
    account.playerId = playerId;
    bool named = false;
    for (size_t i = 0; i + 1 < reply->elements; i += 2) {
        std::string field = Text(reply->element[i]);
        std::string value = Text(reply->element[i + 1]);
        if (field == "n")
            account.playerName = value, named = true;
        else if (field == "u")
            account.userName = value;
        else if (field == "k")
            account.userKey = value;
        else if (field == "p")
            account.passwordHash = value;
        else if (field == "d")
            account.deviceHash = value;
        else if (field == "c")
            account.createdAtMs = Number(value);
        else if (field == "t")
            account.isTest = value == "1";
    }
    if (!named) return std::nullopt;
    return account;
}

std::optional<Account> RedisStore::FindAccountByIndex(const std::string& indexKey) {
    RedisReply reply = client->Command(indexKey, {"GET", indexKey});
    if (reply->type != REDIS_REPLY_STRING) return std::nullopt;
    return FindAccount(Text(reply.get()));
}

std::optional<Account> RedisStore::FindAccountByUserKey(const std::string& userKey) {
    return FindAccountByIndex(UserKey(userKey));
}

std::optional<Account> RedisStore::FindAccountByDevice(const std::string& deviceHash) {
    return FindAccountByIndex(DeviceKey(deviceHash));
}

void RedisStore::DeleteIndexIfOwned(const std::string& indexKey, const std::string& playerId) {
    client->Script(kDeleteIfOwnedScript, {indexKey}, {playerId});
}

void RedisStore::DeleteAccount(const std::string& playerId, const std::vector<std::string>& boards) {
    // Entries first, each board leaving a tombstone that bars a write racing the deletion; a crash part
    // way leaves an account the player can delete again, never entries without an account.
    for (const auto& board : boards)
        client->Script(kRemoveScript, {RankKey(board), EntriesKey(board), GoneKey(board, playerId)},
                       {playerId, kTombstoneSeconds});
    std::string sessionsKey = SessionsKey(playerId);
    RedisReply sessions = client->Command(sessionsKey, {"ZRANGE", sessionsKey, "0", "-1"});
    for (size_t i = 0; i < sessions->elements; ++i) {
        std::string key = SessionKey(Text(sessions->element[i]));
        client->Command(key, {"DEL", key});
    }
    client->Command(sessionsKey, {"DEL", sessionsKey});
    if (auto account = FindAccount(playerId)) {
        if (!account->userKey.empty()) DeleteIndexIfOwned(UserKey(account->userKey), playerId);
        if (!account->deviceHash.empty()) DeleteIndexIfOwned(DeviceKey(account->deviceHash), playerId);
    }
    std::string key = AccountKey(playerId);
    client->Command(key, {"DEL", key});
}

void RedisStore::CreateSession(const Session& session, int maxPerPlayer, int64_t nowMs) {
    // Redis expires the key on its own clock: give it the lifetime, not our deadline.
    int64_t lifetime = session.expiresAtMs - nowMs;
    if (lifetime <= 0) return;
    std::string key = SessionKey(session.tokenHash);
    client->Command(key, {"SET", key, session.playerId + " " + std::to_string(session.expiresAtMs), "PX",
                          std::to_string(lifetime)});
    std::string sessionsKey = SessionsKey(session.playerId);
    RedisReply dropped = client->Script(kSessionScript, {sessionsKey},
                                        {session.tokenHash, std::to_string(session.expiresAtMs),
                                         std::to_string(nowMs), std::to_string(maxPerPlayer)});
    for (size_t i = 0; i < dropped->elements; ++i) {
        std::string droppedKey = SessionKey(Text(dropped->element[i]));
        client->Command(droppedKey, {"DEL", droppedKey});
    }
}

std::optional<Session> RedisStore::FindSession(const std::string& tokenHash) {
    std::string key = SessionKey(tokenHash);
    RedisReply reply = client->Command(key, {"GET", key});
    if (reply->type != REDIS_REPLY_STRING) return std::nullopt;
    std::string value = Text(reply.get());
    auto space = value.find(' ');
    if (space == std::string::npos) throw StoreError("redis: a damaged session");
    return Session{tokenHash, value.substr(0, space), Number(value.substr(space + 1))};
}

void RedisStore::DeleteSession(const std::string& tokenHash) {
    std::string key = SessionKey(tokenHash);
    client->Command(key, {"DEL", key});
}

SubmitResult RedisStore::SubmitScore(const ScoreSubmission& s) {
    char allowance[64];
    std::snprintf(allowance, sizeof allowance, "%.17g", s.rise.perMinute);
    char capacity[64];
    std::snprintf(capacity, sizeof capacity, "%.17g", s.rise.capacity);
    RedisReply reply = client->Script(
        kSubmitScript, {RankKey(s.board), EntriesKey(s.board), SeqKey(s.board), GoneKey(s.board, s.playerId)},
        {s.playerId, std::to_string(s.score), s.metadata, std::to_string(s.nowMs), allowance, capacity,
         std::to_string(s.rise.accountCreatedAtMs), s.rise.exempt ? "1" : "0", s.playerName});
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements < 1)
        throw StoreError("redis: unexpected submit reply");
    std::string outcome = Text(reply->element[0]);
    SubmitResult result;
    if (outcome == "gone") {
        result.outcome = SubmitOutcome::NoAccount;
        return result;
    }
    if (reply->elements >= 2) result.previousScore = Number(Text(reply->element[1]));
    if (outcome == "refused") {
        result.outcome = SubmitOutcome::RiseTooFast;
        if (reply->elements >= 3) result.allowance = std::stod(Text(reply->element[2]));
    }
    return result;
}

Page RedisStore::GetPage(const std::string& board, int64_t offset, int64_t limit) {
    RedisReply reply = client->Script(kPageScript, {RankKey(board), EntriesKey(board)},
                                      {std::to_string(offset), std::to_string(limit)});
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements < 1)
        throw StoreError("redis: unexpected page reply");
    Page page;
    page.limit = limit;
    page.total = Number(Text(reply->element[0]));
    int64_t rank = offset;
    for (size_t i = 1; i + 1 < reply->elements; i += 2) {
        std::string playerId = Text(reply->element[i]);
        std::string packed = Text(reply->element[i + 1]);
        ++rank;
        // The scripts write both or neither; a member without its entry would be hand-edited data.
        if (packed.empty()) continue;
        Entry entry = ReadEntry(playerId, packed);
        entry.rank = rank;
        page.results.push_back(std::move(entry));
    }
    return page;
}

std::optional<Entry> RedisStore::GetEntry(const std::string& board, const std::string& playerId) {
    RedisReply reply = client->Script(kEntryScript, {RankKey(board), EntriesKey(board)}, {playerId});
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements < 2) return std::nullopt;
    Entry entry = ReadEntry(playerId, Text(reply->element[1]));
    entry.rank = Number(Text(reply->element[0])) + 1;
    return entry;
}

}  // namespace leaderboard
