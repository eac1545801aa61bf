/*
 * Speaks to a leaderboard server over HTTP, turning each backend call into a blocking request and
 * its JSON reply into the game's records. The constructor splits the address into an origin for
 * the one shared client and a path prefix put before each route. Replies pass through Check, which
 * throws OnlineFailure on a missing answer, an unexpected status or unreadable JSON, and then
 * through PlayerOf or EntryOf where a record is wanted. GetPlayerScore looks at the status before
 * Check, since a 404 there is an answer and not a failure.
 */
#include "platform/services/HttpLeaderboardBackend.h"

#include <httplib.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include "platform/runtime/Log.h"

namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void Fail(OnlineErrorKind kind, std::string code, std::string message) {
    throw OnlineFailure(OnlineError{kind, std::move(code), std::move(message)});
}

// A board id as one path segment.
std::string Segment(const std::string& text) {
    // Keeps the unreserved URL characters and percent-encodes the other bytes, so a slash or
    // question mark in a board id cannot change the route. For example "a b/c" becomes
    // "a%20b%2Fc".
    std::string out;
    // The bytes are read as unsigned because isalnum is undefined for negative values, and a
    // negative char would also print as more than two hex digits.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminating null.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

httplib::Headers Bearer(const std::string& token) {
    return {{"Authorization", "Bearer " + token}};
}

// The reply's JSON, or a failure for a missing answer or a refusal. `expected` statuses count as success.
Json Check(const httplib::Result& result, const std::string& what,
           std::initializer_list<int> expected = {200}) {
    // No response at all, such as a refused connection or a timeout, is the one case reported as
    // Network. The code stays empty because no server supplied one.
    if (!result)
        Fail(OnlineErrorKind::Network, "", fmt::format("{}: {}", what, httplib::to_string(result.error())));
    const httplib::Response& response = *result;
    for (int status : expected) {
        if (response.status != status) continue;
        // A 204 carries no body, so an empty one counts as an empty object. PlayerOf still refuses
        // it, since it finds no token there.
        if (response.body.empty()) return Json::object();
        Json body = Json::parse(response.body, nullptr, false);
        if (body.is_discarded()) Fail(OnlineErrorKind::Request, "", what + ": the answer is not JSON");
        return body;
    }
    // The status text is the fallback, such as "page of IO: status 500". It is replaced when the
    // body has the form {"error": {"code": ..., "message": ...}}, and each of the two fields is
    // taken only if it is a string.
    std::string code;
    std::string message = fmt::format("{}: status {}", what, response.status);
    // A body that is not JSON, perhaps a proxy's HTML page, parses to a discarded value. That
    // fails is_object, so the fallback message stands.
    Json body = Json::parse(response.body, nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_object()) {
        const Json& error = body["error"];
        if (error.contains("code") && error["code"].is_string()) code = error["code"].get<std::string>();
        if (error.contains("message") && error["message"].is_string())
            message = fmt::format("{}: {}", what, error["message"].get<std::string>());
    }
    // Only 401 becomes Authentication, which is what lets LeaderboardClient renew an anonymous
    // session. The server's code is passed on unchanged because the client compares it with
    // "invalid_credentials".
    Fail(response.status == 401 ? OnlineErrorKind::Authentication : OnlineErrorKind::Request, code, message);
}

// A field that is missing or not a string reads as empty, so callers need only test for emptiness.
std::string Text(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

SignedInPlayer PlayerOf(const Json& body) {
    SignedInPlayer player{Text(body, "playerId"), Text(body, "playerName"), Text(body, "token"),
                          Text(body, "deviceCredential")};
    // A session is unusable without both token and player id, so their absence is a failure. The
    // name and the device credential may be empty.
    if (player.token.empty() || player.playerId.empty())
        Fail(OnlineErrorKind::Request, "", "sign-in: the answer holds no session");
    return player;
}

// Fields that are missing or of the wrong type keep the defaults of LeaderboardEntry; only a value
// that is not an object is refused.
LeaderboardEntry EntryOf(const Json& body) {
    if (!body.is_object()) Fail(OnlineErrorKind::Request, "", "an entry is not an object");
    LeaderboardEntry entry;
    entry.playerId = Text(body, "playerId");
    entry.playerName = Text(body, "playerName");
    // Clamped as 64-bit before the cast, so a rank too large for 32 bits does not wrap: 5000000000
    // becomes 2147483647, and -3 becomes 0.
    if (auto it = body.find("rank"); it != body.end() && it->is_number_integer())
        entry.rank = static_cast<int32_t>(std::clamp<int64_t>(it->get<int64_t>(), 0, INT32_MAX));
    if (auto it = body.find("score"); it != body.end() && it->is_number()) entry.score = it->get<double>();
    // The metadata is handed on as JSON text, with the keys in the order the server sent them,
    // because ordered_json keeps insertion order.
    if (auto it = body.find("metadata"); it != body.end() && it->is_object()) entry.metadata = it->dump();
    return entry;
}

}  // namespace

HttpLeaderboardBackend::HttpLeaderboardBackend(std::string a)
    : HttpLeaderboardBackend(std::move(a), Timeouts{}) {}

HttpLeaderboardBackend::HttpLeaderboardBackend(std::string a, Timeouts timeouts) : address(std::move(a)) {
    // Trailing slashes go first, so that prefix + "/v1" never holds a double slash. Describe
    // returns this trimmed form, so the same address typed with or without the final slash names
    // the same service for the stored credential.
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    const size_t scheme = address.find("://");
    const size_t slash = address.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    const std::string origin = slash == std::string::npos ? address : address.substr(0, slash);
    prefix = slash == std::string::npos ? std::string{} : address.substr(slash);
    client = std::make_unique<httplib::Client>(origin);
    client->set_connection_timeout(timeouts.connectSeconds, 0);
    client->set_read_timeout(timeouts.readSeconds, 0);
    // Sending shares the connect limit; only waiting for the reply has a limit of its own.
    client->set_write_timeout(timeouts.connectSeconds, 0);
    client->set_keep_alive(true);
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
    // An https address is only as good as the check of who answers.
    client->enable_server_certificate_verification(true);
#endif
    const size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const std::string host = origin.substr(hostStart, origin.find_first_of(":/", hostStart) - hostStart);
    const bool loopback = host == "localhost" || host.rfind("127.", 0) == 0 || host == "[::1]";
    // This only warns; the client is set up already and requests go out over plain HTTP all the
    // same.
    if (origin.rfind("http://", 0) == 0 && !loopback)
        Log::Warning(
            "[leaderboard] {} is plain HTTP off this machine: the session token travels unencrypted; "
            "use an https address (a TLS proxy in front of the server)",
            origin);
}

// Defined here because the header only forward-declares httplib::Client, and deleting it needs the
// full type.
HttpLeaderboardBackend::~HttpLeaderboardBackend() = default;

// Runs on another thread than the blocked call. Stopping the client closes its socket, so the call
// in flight returns without a response and Check reports it as Network.
void HttpLeaderboardBackend::Abort() {
    client->stop();
}

SignedInPlayer HttpLeaderboardBackend::SignInAnonymously(const std::string& deviceCredential) {
    Json body = Json::object();
    // The key is left out when there is no credential, which asks for a new account. Both 200 and
    // 201 are accepted, so an existing and a newly created account both count as success.
    if (!deviceCredential.empty()) body["deviceCredential"] = deviceCredential;
    return PlayerOf(Check(client->Post(prefix + "/v1/auth/anonymous", body.dump(), "application/json"),
                          "anonymous sign-in", {200, 201}));
}

SignedInPlayer HttpLeaderboardBackend::SignUp(const std::string& userName, const std::string& password,
                                              bool testAccount) {
    Json body{{"userName", userName}, {"password", password}, {"testAccount", testAccount}};
    return PlayerOf(Check(client->Post(prefix + "/v1/auth/sign-up", body.dump(), "application/json"),
                          "sign-up", {200, 201}));
}

SignedInPlayer HttpLeaderboardBackend::SignIn(const std::string& userName, const std::string& password) {
    Json body{{"userName", userName}, {"password", password}};
    return PlayerOf(
        Check(client->Post(prefix + "/v1/auth/sign-in", body.dump(), "application/json"), "sign-in"));
}

void HttpLeaderboardBackend::SignOut(const std::string& token) {
    // Success is exactly 204 here; even a 200 would be thrown as a failure. The empty object Check
    // returns is not needed.
    Check(client->Post(prefix + "/v1/auth/sign-out", Bearer(token), "", "application/json"), "sign-out",
          {204});
}

void HttpLeaderboardBackend::DeleteAccount(const std::string& token) {
    Check(client->Delete(prefix + "/v1/players/me", Bearer(token)), "account deletion", {204});
}

LeaderboardEntry HttpLeaderboardBackend::AddScore(const std::string& token, const std::string& board,
                                                  double score, const std::string& metadataJson) {
    // Parsed before sending, so malformed metadata fails without a request. It also lets the
    // metadata be nested in the body as an object, not as a quoted string.
    Json metadata = Json::parse(metadataJson, nullptr, false);
    if (!metadata.is_object())
        Fail(OnlineErrorKind::Request, "", "score push: the metadata is not a JSON object");
    Json body{{"score", score}, {"metadata", std::move(metadata)}};
    return EntryOf(Check(client->Post(prefix + "/v1/leaderboards/" + Segment(board) + "/scores",
                                      Bearer(token), body.dump(), "application/json"),
                         "score push to " + board));
}

LeaderboardPage HttpLeaderboardBackend::GetScores(const std::string& token, const std::string& board,
                                                  int offset, int limit) {
    // A negative offset or limit is sent as 0, so -5 asks for the start of the board.
    const std::string path = fmt::format("{}/v1/leaderboards/{}/scores?offset={}&limit={}", prefix,
                                         Segment(board), std::max(0, offset), std::max(0, limit));
    Json body = Check(client->Get(path, Bearer(token)), "page of " + board);
    LeaderboardPage page;
    if (auto it = body.find("limit"); it != body.end() && it->is_number_integer())
        page.limit = static_cast<int32_t>(it->get<int64_t>());
    if (auto it = body.find("total"); it != body.end() && it->is_number_integer())
        page.total = static_cast<int32_t>(std::clamp<int64_t>(it->get<int64_t>(), 0, INT32_MAX));
    // One entry that is not an object makes EntryOf throw, so the whole page fails and no partial
    // page is returned.
    if (auto it = body.find("results"); it != body.end() && it->is_array())
        for (const Json& entry : *it)
            page.results.push_back(EntryOf(entry));
    return page;
}

std::optional<LeaderboardEntry> HttpLeaderboardBackend::GetPlayerScore(const std::string& token,
                                                                       const std::string& board) {
    const std::string what = "own entry on " + board;
    httplib::Result result =
        client->Get(prefix + "/v1/leaderboards/" + Segment(board) + "/scores/me", Bearer(token));
    // Tested before Check, which would throw on a 404. The result itself is tested first because a
    // request without a response has no status to read.
    if (result && result->status == 404) return std::nullopt;
    return EntryOf(Check(result, what));
}
