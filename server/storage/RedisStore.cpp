/*
 * Keeps accounts, sessions and ranked boards in Redis through one RedisClient. An account is a
 * hash plus index keys that lead from a user key or device hash to the player id; a session is an
 * expiring key plus a place in the player's sorted set of sessions. A board spreads over a sorted
 * set, a state hash and a profile hash, which Lua scripts change together so that they agree.
 * Steps that cross cluster slots cannot be atomic, so creating and deleting accounts depend on the
 * order of their writes.
 */
#include "server/storage/RedisStore.h"

#include <hiredis/hiredis.h>

#include <vector>

#include "server/core/ServiceError.h"

namespace leaderboard {

namespace {

// How long a deleted player's entries stay barred from coming back: longer than any request in flight.
constexpr const char* kTombstoneSeconds = "3600";

// The braces are a cluster hash tag: acct:{p1} and sessions:{p1} hash only p1 and land in the same
// slot.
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
// The board keys put the board name in the hash tag, so they share one slot. A script that takes
// several of them would be refused by a cluster otherwise.
std::string RankKey(const std::string& board) {
    return "board:{" + board + "}:rank";
}
// Player → "score seq allowance allowanceAt member": what the submit script needs.
std::string StateKey(const std::string& board) {
    return "board:{" + board + "}:state";
}
// Player → "<name>\n<metadata JSON>" (neither holds a raw newline): a page reads it with one HMGET and
// no decoding.
std::string ProfileKey(const std::string& board) {
    return "board:{" + board + "}:profile";
}
// The keys of a board in the order every board script takes them.
std::vector<std::string> BoardKeys(const std::string& board) {
    return {RankKey(board), StateKey(board), ProfileKey(board)};
}
// A counter raised whenever a player's score is new or changes; its value decides the order among
// equal scores.
std::string SeqKey(const std::string& board) {
    return "board:{" + board + "}:seq";
}
// The player id stays outside the braces, so the tombstone lives in the board's slot and the
// submit script can check it.
std::string GoneKey(const std::string& board, const std::string& playerId) {
    return "board:{" + board + "}:gone:" + playerId;
}

// Board scripts take KEYS rank, state, profile (then their own). Members of the rank set read
// "<2^52-1-seq as 14 hex digits>:<player id>": among equal scores the set lists members in reverse byte
// order, so the smallest sequence, who got there first, comes first.
const char* const kSubmitScript = R"lua(
if redis.call('EXISTS', KEYS[5]) == 1 then return {'gone'} end
local state = redis.call('HGET', KEYS[2], ARGV[1])
local score = tonumber(ARGV[2])
local now = tonumber(ARGV[4])
local perMinute = tonumber(ARGV[5])
local exempt = ARGV[8] == '1'
local previous, allowance, at, seq, member = 0, perMinute, tonumber(ARGV[7]), nil, nil
if state then
  local s, q, a, t, m = string.match(state, '^(%S+) (%S+) (%S+) (%S+) (%S+)$')
  previous = tonumber(s)
  seq = q
  allowance = tonumber(a)
  at = tonumber(t)
  member = m
end
local available = math.min(tonumber(ARGV[6]), allowance + perMinute * (math.max(0, now - at) / 60000.0))
local rise = math.max(0, score - previous)
if not exempt and rise > available then
  return {'refused', string.format('%d', previous), string.format('%.17g', available)}
end
local after = available
if not exempt then after = available - rise end
if not state or score ~= previous then
  local nextSeq = redis.call('INCR', KEYS[4])
  if member then redis.call('ZREM', KEYS[1], member) end
  seq = string.format('%d', nextSeq)
  member = string.format('%014x', 4503599627370495 - nextSeq) .. ':' .. ARGV[1]
end
redis.call('ZADD', KEYS[1], ARGV[2], member)
redis.call('HSET', KEYS[2], ARGV[1], ARGV[2] .. ' ' .. seq .. ' ' .. string.format('%.17g', after) .. ' ' .. ARGV[4] .. ' ' .. member)
redis.call('HSET', KEYS[3], ARGV[1], ARGV[9] .. '\n' .. ARGV[3])
return {'stored', string.format('%d', previous), string.format('%d', redis.call('ZREVRANK', KEYS[1], member))}
)lua";

// Returns rank (0-based), score and profile, or nil.
const char* const kEntryScript = R"lua(
local state = redis.call('HGET', KEYS[2], ARGV[1])
if not state then return false end
local s, member = string.match(state, '^(%S+) %S+ %S+ %S+ (%S+)$')
local rank = redis.call('ZREVRANK', KEYS[1], member)
if not rank then return false end
return {string.format('%d', rank), s, redis.call('HGET', KEYS[3], ARGV[1]) or ''}
)lua";

// The tombstone is set even when the player has no entry, so a submission that arrives later is
// still turned away. The sorted set member is the last field of the state, which is what the final
// pattern picks out. As one script, no submission can run between these steps.
const char* const kRemoveScript = R"lua(
redis.call('SET', KEYS[4], '1', 'EX', ARGV[2])
local state = redis.call('HGET', KEYS[2], ARGV[1])
if state then
  redis.call('ZREM', KEYS[1], string.match(state, '(%S+)$'))
  redis.call('HDEL', KEYS[2], ARGV[1])
  redis.call('HDEL', KEYS[3], ARGV[1])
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

// Comparing and deleting in one script means no other client can claim the key in between, so an
// index that now belongs to another player is left alone.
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

// "<name>\n<metadata>" into an entry's name and metadata.
Entry FromProfile(const std::string& playerId, const std::string& profile) {
    // The first newline splits, so "kit\n{}" gives the name kit and the metadata {}. Rank and
    // score start at 0 and are filled in by the caller.
    auto newline = profile.find('\n');
    if (newline == std::string::npos) throw StoreError("redis: a damaged profile for player " + playerId);
    return Entry{playerId, profile.substr(0, newline), 0, 0, profile.substr(newline + 1)};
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

// Returns false when the player id, user key or device hash is already taken, after undoing what
// this call wrote. A StoreError part way undoes nothing.
bool RedisStore::CreateAccount(const Account& account) {
    // The account first, then its indexes: a crash between leaves an unreachable hash, never a user name
    // taken by nobody.
    std::string key = AccountKey(account.playerId);
    // HSETNX is what claims the player id: of two calls with the same id only one sees 1, and the
    // other leaves the existing hash untouched.
    RedisReply made = client->Command(key, {"HSETNX", key, "n", account.playerName});
    if (made->integer == 0) return false;
    client->Command(
        key, {"HSET", key, "u", account.userName, "k", account.userKey, "p", account.passwordHash, "d",
              account.deviceHash, "c", std::to_string(account.createdAtMs), "t", account.isTest ? "1" : "0"});
    // SET with NX answers nil when the key exists, so a claim succeeds for the first caller and
    // never overwrites an owner.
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
    // An index this call claimed is released before the account hash goes; otherwise the user key
    // would stay taken by a player who does not exist.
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
    // Field n is the one CreateAccount writes first, so a hash without it is not treated as an
    // account.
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

// Two separate reads: the index gives the player id, then the account is loaded. An index whose
// account is gone ends in nullopt, just like a missing index.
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
    for (const auto& board : boards) {
        std::vector<std::string> keys = BoardKeys(board);
        keys.push_back(GoneKey(board, playerId));
        client->Script(kRemoveScript, keys, {playerId, kTombstoneSeconds});
    }
    // The session list is read before it is deleted, as it is the only record here of which
    // session keys belong to the player.
    std::string sessionsKey = SessionsKey(playerId);
    RedisReply sessions = client->Command(sessionsKey, {"ZRANGE", sessionsKey, "0", "-1"});
    for (size_t i = 0; i < sessions->elements; ++i) {
        std::string key = SessionKey(Text(sessions->element[i]));
        client->Command(key, {"DEL", key});
    }
    client->Command(sessionsKey, {"DEL", sessionsKey});
    // The account hash names its index keys, so it has to be read now and deleted last. If it is
    // already gone, this step is skipped and the call can still be repeated.
    if (auto account = FindAccount(playerId)) {
        if (!account->userKey.empty()) DeleteIndexIfOwned(UserKey(account->userKey), playerId);
        if (!account->deviceHash.empty()) DeleteIndexIfOwned(DeviceKey(account->deviceHash), playerId);
    }
    std::string key = AccountKey(playerId);
    client->Command(key, {"DEL", key});
}

// Stores the session, then trims the player's sorted set, where the score is the expiry time. With
// maxPerPlayer 5 and five live sessions, adding a sixth makes the script drop the one that expires
// first.
void RedisStore::CreateSession(const Session& session, int maxPerPlayer, int64_t nowMs) {
    // Redis expires the key on its own clock: give it the lifetime, not our deadline.
    int64_t lifetime = session.expiresAtMs - nowMs;
    // A session already expired is not written at all; Redis also rejects a PX of zero or less.
    if (lifetime <= 0) return;
    std::string key = SessionKey(session.tokenHash);
    client->Command(key, {"SET", key, session.playerId + " " + std::to_string(session.expiresAtMs), "PX",
                          std::to_string(lifetime)});
    std::string sessionsKey = SessionsKey(session.playerId);
    RedisReply dropped = client->Script(kSessionScript, {sessionsKey},
                                        {session.tokenHash, std::to_string(session.expiresAtMs),
                                         std::to_string(nowMs), std::to_string(maxPerPlayer)});
    // Session keys carry no shared hash tag and may live on other nodes, so the script only
    // returns the dropped hashes and the keys are deleted here one by one. For a key that has
    // already expired, DEL does nothing.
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
    // The first space splits the player id from the expiry, so a player id must not contain a
    // space.
    auto space = value.find(' ');
    if (space == std::string::npos) throw StoreError("redis: a damaged session");
    return Session{tokenHash, value.substr(0, space), Number(value.substr(space + 1))};
}

void RedisStore::DeleteSession(const std::string& tokenHash) {
    std::string key = SessionKey(tokenHash);
    client->Command(key, {"DEL", key});
}

// Limits how fast a score may rise. The script adds perMinute for the time since the last stored
// submission, capped at capacity: with 50 left, 100 per minute, 3 minutes and a capacity of 1000,
// 350 is available. A rise of 200 is stored and leaves 150; a rise of 400 is refused and writes
// nothing. A first submission counts from a score of 0 and from the account's creation.
// Resubmitting the same score keeps its place among ties but updates name and metadata.
SubmitResult RedisStore::SubmitScore(const ScoreSubmission& s) {
    char allowance[64];
    // Seventeen significant digits carry a double through text and back unchanged, where
    // std::to_string would keep six decimals.
    std::snprintf(allowance, sizeof allowance, "%.17g", s.rise.perMinute);
    char capacity[64];
    std::snprintf(capacity, sizeof capacity, "%.17g", s.rise.capacity);
    std::vector<std::string> keys = BoardKeys(s.board);
    // The order matters: the script reads the counter as KEYS[4] and the tombstone as KEYS[5].
    keys.push_back(SeqKey(s.board));
    keys.push_back(GoneKey(s.board, s.playerId));
    RedisReply reply = client->Script(
        kSubmitScript, keys,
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
        // For a refusal the third element is the allowance available now, a fraction, so it is
        // read as a double; for a stored score it is the rank.
        if (reply->elements >= 3) result.allowance = std::stod(Text(reply->element[2]));
    } else if (reply->elements >= 3) {
        result.rank = Number(Text(reply->element[2])) + 1;
    }
    return result;
}

Page RedisStore::GetPage(const std::string& board, int64_t offset, int64_t limit) {
    // Plain commands, not a script: a read needs no atomicity, and moving a hundred profiles through a
    // script's tables cost Redis several times what the commands do.
    std::string rankKey = RankKey(board);
    std::string profileKey = ProfileKey(board);
    Page page;
    page.limit = limit;
    page.total = client->Command(rankKey, {"ZCARD", rankKey})->integer;
    // ZREVRANGE takes an inclusive end: offset 20 and limit 10 ask for 20 to 29. The limit must be
    // at least 1, because an end of -1 means the last member.
    RedisReply ranked = client->Command(rankKey, {"ZREVRANGE", rankKey, std::to_string(offset),
                                                  std::to_string(offset + limit - 1), "WITHSCORES"});
    if (ranked->type != REDIS_REPLY_ARRAY || ranked->elements == 0) return page;
    std::vector<std::string> ids;
    std::vector<std::string> args = {"HMGET", profileKey};
    for (size_t i = 0; i + 1 < ranked->elements; i += 2) {
        std::string member = Text(ranked->element[i]);
        // A member starts with 14 hex digits and a colon, 15 characters in all. Sequence 1 gives
        // 0ffffffffffffe:p1, so the id is p1; sequence 2 gives a prefix ending in d, which sorts
        // lower and is listed after it.
        ids.push_back(member.size() > 15 ? member.substr(15) : member);
        args.push_back(ids.back());
    }
    // HMGET answers in the order of its arguments, with nil for a missing field, so profile i
    // belongs to ids[i].
    RedisReply profiles = client->Command(profileKey, args);
    int64_t rank = offset;
    for (size_t i = 0; i < ids.size(); ++i) {
        // Counted before the check below, so leaving out a row does not shift the ranks of the
        // rows after it.
        ++rank;
        // A player deleted between the two reads: leave the row out.
        if (i >= profiles->elements || profiles->element[i]->type != REDIS_REPLY_STRING) continue;
        Entry entry = FromProfile(ids[i], Text(profiles->element[i]));
        entry.rank = rank;
        // WITHSCORES alternates member and score, so the score of row i is at 2i + 1.
        entry.score = Number(Text(ranked->element[2 * i + 1]));
        page.results.push_back(std::move(entry));
    }
    return page;
}

// The member holds a sequence number and cannot be built from the player id, so the script looks
// it up in the state hash before asking for the rank. A player without an entry gives a nil reply
// and nullopt.
std::optional<Entry> RedisStore::GetEntry(const std::string& board, const std::string& playerId) {
    RedisReply reply = client->Script(kEntryScript, BoardKeys(board), {playerId});
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements < 3) return std::nullopt;
    // The script sends an empty string for a missing profile, which has no newline, so FromProfile
    // throws.
    Entry entry = FromProfile(playerId, Text(reply->element[2]));
    entry.rank = Number(Text(reply->element[0])) + 1;
    entry.score = Number(Text(reply->element[1]));
    return entry;
}

}  // namespace leaderboard
