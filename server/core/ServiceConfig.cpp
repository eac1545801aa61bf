/*
 * Reads the server's settings from JSON over the defaults in ServiceConfig and refuses the whole
 * configuration on the first problem. A table maps each key to a setter that writes one field, and
 * Validate then checks the combined result, so code that receives a loaded config can rely on its
 * ranges. Errors gain context on their way out, from the setting's key to the file's path.
 */
#include "server/core/ServiceConfig.h"

#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace leaderboard {

namespace {

using Json = nlohmann::json;

// The setter keeps a reference to the field, so it must not outlive the config it writes to. A
// value of an incompatible JSON type makes get throw, which FromJsonText reports with the key.
template <typename T>
std::function<void(const Json&)> Into(T& field) {
    return [&field](const Json& value) { field = value.get<T>(); };
}

// A limit may be given in part: {"burst": 5} changes burst and leaves perSecond at its default.
// Unknown inner keys are refused, so a misspelt one cannot silently leave the default in force.
std::function<void(const Json&)> IntoLimit(RateLimit& limit) {
    return [&limit](const Json& value) {
        if (!value.is_object()) throw std::runtime_error("expected an object with perSecond and burst");
        for (const auto& [key, v] : value.items()) {
            if (key == "perSecond")
                limit.perSecond = v.get<double>();
            else if (key == "burst")
                limit.burst = v.get<double>();
            else
                throw std::runtime_error("unknown key \"" + key + "\"");
        }
    };
}

}  // namespace

ServiceConfig ServiceConfig::FromJsonText(const std::string& text) {
    ServiceConfig config;
    // The false turns parse exceptions off; malformed text yields a discarded value, which the
    // next line reports together with valid JSON that is not an object.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) throw std::runtime_error("config: not a JSON object");
    // A new setting needs a line here, or its key is refused as unknown. The setters point into
    // the local config and are used up before it is returned.
    const std::map<std::string, std::function<void(const Json&)>> setters = {
        {"listen", Into(config.listen)},
        {"db", Into(config.db)},
        {"redis", Into(config.redis)},
        {"threads", Into(config.threads)},
        {"maxBodyBytes", Into(config.maxBodyBytes)},
        {"readTimeoutSeconds", Into(config.readTimeoutSeconds)},
        {"trustForwardedFor", Into(config.trustForwardedFor)},
        {"sqliteSynchronous", Into(config.sqliteSynchronous)},
        {"boards", Into(config.boards)},
        {"maxPageSize", Into(config.maxPageSize)},
        {"pageCacheMilliseconds", Into(config.pageCacheMilliseconds)},
        {"maxOffset", Into(config.maxOffset)},
        {"maxScore", Into(config.maxScore)},
        {"maxScoreRisePerMinute", Into(config.maxScoreRisePerMinute)},
        {"scoreRiseCapacityMinutes", Into(config.scoreRiseCapacityMinutes)},
        {"tokenLifetimeSeconds", Into(config.tokenLifetimeSeconds)},
        {"maxSessionsPerPlayer", Into(config.maxSessionsPerPlayer)},
        {"allowTestAccounts", Into(config.allowTestAccounts)},
        {"argon2OpsLimit", Into(config.argon2OpsLimit)},
        {"argon2MemLimitBytes", Into(config.argon2MemLimitBytes)},
        {"maxConcurrentPasswordHashes", Into(config.maxConcurrentPasswordHashes)},
        {"perAddress", IntoLimit(config.perAddress)},
        {"perPlayer", IntoLimit(config.perPlayer)},
        {"accountCreationsPerAddress", IntoLimit(config.accountCreationsPerAddress)},
        {"passwordAttemptsPerUser", IntoLimit(config.passwordAttemptsPerUser)},
    };
    for (const auto& [key, value] : root.items()) {
        auto setter = setters.find(key);
        if (setter == setters.end()) throw std::runtime_error("config: unknown key \"" + key + "\"");
        try {
            setter->second(value);
        } catch (const std::exception& e) {
            // Setter errors do not know their key, so it is added here: a bad inner key reads
            // config: "perAddress": unknown key "rate".
            throw std::runtime_error("config: \"" + key + "\": " + e.what());
        }
    }
    // Runs after all keys are applied, so defaults are checked too and the order of keys in the
    // text does not matter.
    config.Validate();
    return config;
}

ServiceConfig ServiceConfig::FromFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("config: cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    // Puts the path before parse, setter and validation errors alike, since FromJsonText sees only
    // text.
    try {
        return FromJsonText(text.str());
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

// Stops at the first rule that fails. It changes nothing, so values are refused rather than
// clamped.
void ServiceConfig::Validate() const {
    auto require = [](bool ok, const char* what) {
        if (!ok) throw std::runtime_error(std::string("config: ") + what);
    };
    require(threads >= 1 && threads <= 1024, "threads must be 1..1024");
    require(maxBodyBytes >= 1024 && maxBodyBytes <= 1 << 20, "maxBodyBytes must be 1024..1048576");
    require(!boards.empty(), "boards must not be empty");
    for (const auto& board : boards) {
        bool ok = !board.empty() && board.size() <= 64;
        for (char c : board)
            ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-');
        require(ok, "board ids are 1..64 letters, digits, '_' or '-'");
    }
    require(maxPageSize >= 1 && maxPageSize <= 1000, "maxPageSize must be 1..1000");
    require(maxOffset >= 0, "maxOffset must not be negative");
    require(pageCacheMilliseconds >= 0 && pageCacheMilliseconds <= 60000,
            "pageCacheMilliseconds must be 0..60000");
    // Scores arrive as doubles, which hold every whole number up to 2^53; 2^53 + 1 already has no
    // double of its own.
    require(maxScore >= 0 && maxScore <= (int64_t{1} << 53), "maxScore must be 0..2^53");
    require(maxScoreRisePerMinute > 0, "maxScoreRisePerMinute must be positive");
    // A first entry starts with one minute's allowance, and CheckRise caps it at the capacity: 60
    // a minute with half a minute's capacity would cut it to 30.
    require(scoreRiseCapacityMinutes >= 1, "scoreRiseCapacityMinutes must be at least 1");
    require(tokenLifetimeSeconds >= 1, "tokenLifetimeSeconds must be positive");
    require(maxSessionsPerPlayer >= 1, "maxSessionsPerPlayer must be positive");
    require(maxConcurrentPasswordHashes >= 1, "maxConcurrentPasswordHashes must be positive");
    // RateLimiter divides by perSecond to work out the wait, and a bucket holding less than 1
    // could never pay the default cost of 1.
    for (const RateLimit* limit :
         {&perAddress, &perPlayer, &accountCreationsPerAddress, &passwordAttemptsPerUser})
        require(limit->perSecond > 0 && limit->burst >= 1, "rate limits need perSecond > 0 and burst >= 1");
    require(sqliteSynchronous == "NORMAL" || sqliteSynchronous == "FULL",
            "sqliteSynchronous is NORMAL or FULL");
}

}  // namespace leaderboard
