/*
 * Turns HTTP requests into calls on the account and leaderboard services, and their results or
 * ServiceErrors into JSON replies. The constructor sets up the server and registers the routes;
 * Bind has to succeed before Run, which blocks until Stop. Every route goes through one wrapper
 * that works out the Caller, runs the handler, maps a ServiceError to a status and writes the log
 * line. Handlers run at the same time on pool threads and share the services, store, config and
 * log by reference, so those must outlive this object.
 */
#include "server/http/HttpFront.h"

#include <httplib.h>

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "server/core/ServiceError.h"

namespace leaderboard {

namespace {

using Json = nlohmann::ordered_json;

// Several codes share a status: 401 covers Unauthorized and InvalidCredentials, 422 covers
// ScoreRejected and ScoreRiseTooFast. A client that has to tell them apart reads the code in the
// body.
int StatusOf(ErrorCode code) {
    switch (code) {
        case ErrorCode::InvalidRequest:
            return 400;
        case ErrorCode::Unauthorized:
            return 401;
        case ErrorCode::InvalidCredentials:
            return 401;
        case ErrorCode::NameTaken:
            return 409;
        case ErrorCode::NotFound:
            return 404;
        case ErrorCode::ScoreRejected:
            return 422;
        case ErrorCode::ScoreRiseTooFast:
            return 422;
        case ErrorCode::RateLimited:
            return 429;
        case ErrorCode::TestAccountsDisabled:
            return 403;
        case ErrorCode::PayloadTooLarge:
            return 413;
        case ErrorCode::StorageUnavailable:
            return 503;
    }
    return 500;
}

// The replace handler matters: with the default one, dump throws on invalid UTF-8, and a single
// bad byte in a name or message would turn the reply into a 500.
void Reply(httplib::Response& response, int status, const Json& body) {
    response.status = status;
    response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                         "application/json");
}

// The nested braces become objects, giving {"error":{"code":...,"message":...}}.
void ReplyError(httplib::Response& response, int status, const char* code, const std::string& message) {
    Reply(response, status, Json{{"error", {{"code", code}, {"message", message}}}});
}

// The request body as a JSON object, or InvalidRequest.
nlohmann::json BodyOf(const httplib::Request& request) {
    // The last argument turns parse exceptions off, so bad JSON comes back as a discarded value. A
    // thrown parse error would pass the wrapper in Routes, which catches only ServiceError, and
    // end as a 500 instead of a 400.
    auto body = nlohmann::json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object())
        throw ServiceError(ErrorCode::InvalidRequest, "the body must be a JSON object");
    return body;
}

// A string field, empty when absent; anything but a string is refused.
std::string StringField(const nlohmann::json& body, const char* name, bool required) {
    auto it = body.find(name);
    // Null counts as absent only for an optional field. For a required one it falls through to the
    // type check and is refused as not being a string.
    if (it == body.end() || (it->is_null() && !required)) {
        if (required)
            throw ServiceError(ErrorCode::InvalidRequest, std::string("\"") + name + "\" is required");
        return {};
    }
    if (!it->is_string())
        throw ServiceError(ErrorCode::InvalidRequest, std::string("\"") + name + "\" must be a string");
    return it->get<std::string>();
}

int64_t QueryNumber(const httplib::Request& request, const char* name, int64_t fallback) {
    if (!request.has_param(name)) return fallback;
    std::string text = request.get_param_value(name);
    // Only digits pass, so a sign, a space or an empty value is refused. Nine digits give at most
    // 999999999, which keeps stoll from overflowing; the length is counted before conversion, so
    // 0000000010 is refused although it means 10.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        throw ServiceError(ErrorCode::InvalidRequest, std::string(name) + " must be a whole number");
    return std::stoll(text);
}

// An entry as JSON text. The metadata is spliced in as stored: it is canonical JSON the service wrote
// itself, and parsing and re-printing a hundred of them made up most of the cost of a page.
void AppendEntry(std::string& out, const Entry& entry) {
    // Dumping a single string adds the quotes and escapes, so a name holding a quote or a newline
    // cannot break the hand-built object.
    auto text = [](const std::string& value) {
        return nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    // Empty metadata has to become null, as nothing after the colon would make the whole reply
    // invalid JSON.
    out += "{\"playerId\":" + text(entry.playerId) + ",\"playerName\":" + text(entry.playerName) +
           ",\"rank\":" + std::to_string(entry.rank) + ",\"score\":" + std::to_string(entry.score) +
           ",\"metadata\":" + (entry.metadata.empty() ? std::string("null") : entry.metadata) + "}";
}

void ReplyEntry(httplib::Response& response, const Entry& entry) {
    std::string body;
    AppendEntry(body, entry);
    response.status = 200;
    response.set_content(body, "application/json");
}

Json SignedInJson(const SignedIn& signedIn) {
    Json body{{"playerId", signedIn.playerId},
              {"playerName", signedIn.playerName},
              {"token", signedIn.token},
              {"tokenType", "Bearer"},
              {"expiresIn", signedIn.expiresInSeconds},
              {"created", signedIn.created}};
    // The key is left out, not sent empty, when the sign-in result carries no device credential.
    if (!signedIn.deviceCredential.empty()) body["deviceCredential"] = signedIn.deviceCredential;
    return body;
}

// Covers IPv4 loopback, IPv6 loopback, and IPv4 loopback written in mapped form, which is how a
// dual-stack socket reports an IPv4 peer.
bool IsLoopback(const std::string& address) {
    return address.rfind("127.", 0) == 0 || address == "::1" || address.rfind("::ffff:127.", 0) == 0;
}

}  // namespace

HttpFront::HttpFront(AccountService& accounts, LeaderboardService& leaderboards, Store& store,
                     const ServiceConfig& config, Logger& log)
    : accounts(accounts),
      leaderboards(leaderboards),
      store(store),
      config(config),
      log(log),
      server(std::make_unique<httplib::Server>()) {
    int threads = config.threads;
    // The server takes ownership of the pool. A connection keeps its worker while it is open, so
    // the thread count also limits how many connections are served at once.
    server->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // A larger body is refused with 413 before a handler runs; the error handler below then gives
    // it a JSON body.
    server->set_payload_max_length(static_cast<size_t>(config.maxBodyBytes));
    server->set_read_timeout(config.readTimeoutSeconds, 0);
    server->set_write_timeout(config.readTimeoutSeconds, 0);
    // An idle keep-alive connection holds a worker thread: let it go soon.
    server->set_keep_alive_timeout(2);
    // A busy client keeps its connection: a reconnect that finds the accept queue full waits a second for
    // the retransmitted SYN.
    server->set_keep_alive_max_count(100000);
    server->set_tcp_nodelay(true);
    // Called for error statuses, including those the routes set themselves. A body that is already
    // there came from a handler or ReplyError and must stay; only bare errors, such as an
    // unmatched path, are filled in.
    server->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return;
        if (response.status == 413)
            ReplyError(response, 413, ErrorCodeName(ErrorCode::PayloadTooLarge), "the body is too large");
        else if (response.status == 404)
            ReplyError(response, 404, ErrorCodeName(ErrorCode::NotFound), "no such endpoint");
        else
            ReplyError(response, response.status, "http_error", "the request could not be served");
    });
    // Receives whatever the wrapper in Routes does not catch. Such a request skips its usual log
    // line, so request_failed is its record; the reason goes to the log while the client gets a
    // fixed message.
    server->set_exception_handler(
        [this](const httplib::Request& request, httplib::Response& response, std::exception_ptr failure) {
            std::string reason = "unknown";
            try {
                // Rethrowing is the only way to look inside an exception_ptr. A null pointer, or a
                // thrown type not derived from std::exception, leaves the reason as "unknown".
                if (failure) std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                reason = e.what();
            } catch (...) {
            }
            this->log.Error("request_failed",
                            {{"method", request.method}, {"path", request.path}, {"reason", reason}});
            ReplyError(response, 500, "internal", "the server failed; try again later");
        });
    Routes();
}

// Defined here because the header only forward-declares httplib::Server, and unique_ptr needs the
// complete type to delete it.
HttpFront::~HttpFront() = default;

// Only extracts the address and token; whether the token is valid is left to the services.
Caller HttpFront::CallerOf(const httplib::Request& request) const {
    Caller caller;
    caller.address = request.remote_addr;
    // Behind our own proxy every peer is the proxy: the client is the last address it appended.
    if (config.trustForwardedFor && IsLoopback(request.remote_addr) &&
        request.has_header("X-Forwarded-For")) {
        std::string forwarded = request.get_header_value("X-Forwarded-For");
        auto comma = forwarded.rfind(',');
        // With "a, b" this takes " b", trimmed below to "b". Without a comma the whole header is
        // used.
        std::string last = forwarded.substr(comma == std::string::npos ? 0 : comma + 1);
        last.erase(0, last.find_first_not_of(' '));
        last.erase(last.find_last_not_of(' ') + 1);
        // A header of nothing but spaces trims to empty; then, as with one over 64 characters, the
        // peer address stays.
        if (!last.empty() && last.size() <= 64) caller.address = last;
    }
    std::string authorization = request.get_header_value("Authorization");
    // More than 7 characters means at least one follows the prefix, so a bare "Bearer " sets no
    // token.
    if (authorization.size() > 7 &&
        (authorization.compare(0, 7, "Bearer ") == 0 || authorization.compare(0, 7, "bearer ") == 0))
        caller.token = authorization.substr(7);
    return caller;
}

void HttpFront::Routes() {
    // Wraps a handler: errors become JSON replies with their status, and each request is one log line.
    auto handle = [this](const char* route, auto&& body) {
        // The server keeps this closure long after Routes returns, so the handler is copied in.
        // The route name is kept as a pointer and must be a string literal.
        return [this, route, body](const httplib::Request& request, httplib::Response& response) {
            auto started = std::chrono::steady_clock::now();
            Caller caller = CallerOf(request);
            // Stays empty on success, which is how the log step below knows whether to add an
            // error field.
            std::string code;
            try {
                body(request, response, caller);
            } catch (const ServiceError& e) {
                code = ErrorCodeName(e.code);
                ReplyError(response, StatusOf(e.code), code.c_str(), e.what());
                if (e.code == ErrorCode::Unauthorized || e.code == ErrorCode::InvalidCredentials)
                    response.set_header("WWW-Authenticate", "Bearer");
                if (e.retryAfterSeconds > 0)
                    response.set_header("Retry-After", std::to_string(e.retryAfterSeconds));
            }
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            // The handler must have set response.status by now, as it is logged here. The route is
            // the fixed name, so one route's lines group together whatever the board. Times keep
            // two decimals: 1.2345 becomes 1.23.
            Logger::Fields fields{{"method", request.method},
                                  {"route", route},
                                  {"status", response.status},
                                  {"ms", std::round(ms * 100) / 100},
                                  {"address", caller.address}};
            if (!code.empty()) fields["error"] = code;
            log.Info("request", fields);
        };
    };
    // The board name is the first capture, read as matches[1] because matches[0] is the whole
    // path. A name with other characters or over 64 long matches no route and gets the "no such
    // endpoint" 404.
    const std::string board = "/v1/leaderboards/([A-Za-z0-9_-]{1,64})";

    server->Get("/v1/health", handle("health", [this](const auto&, auto& response, const Caller& caller) {
                    // Comes before Ping, so an address refused here causes no storage work.
                    accounts.AdmitAddress(caller);
                    bool up = store.Ping();
                    Reply(response, up ? 200 : 503,
                          Json{{"status", up ? "ok" : "unavailable"}, {"storage", store.EngineName()}});
                }));

    server->Post("/v1/auth/anonymous",
                 handle("auth.anonymous", [this](const auto& request, auto& response, const Caller& caller) {
                     // An empty body is a first sign-in as well as {}.
                     nlohmann::json body = request.body.empty() ? nlohmann::json::object() : BodyOf(request);
                     SignedIn signedIn =
                         accounts.SignInAnonymously(caller, StringField(body, "deviceCredential", false));
                     // A new account answers 201, a return to an existing one 200.
                     Reply(response, signedIn.created ? 201 : 200, SignedInJson(signedIn));
                 }));

    server->Post("/v1/auth/sign-up",
                 handle("auth.sign-up", [this](const auto& request, auto& response, const Caller& caller) {
                     nlohmann::json body = BodyOf(request);
                     auto test = body.find("testAccount");
                     // Only a real JSON boolean passes; "true", 1 and null are refused. An absent
                     // field means false.
                     if (test != body.end() && !test->is_boolean())
                         throw ServiceError(ErrorCode::InvalidRequest,
                                            "\"testAccount\" must be true or false");
                     bool testAccount = test != body.end() && test->get<bool>();
                     SignedIn signedIn = accounts.SignUp(caller, StringField(body, "userName", true),
                                                         StringField(body, "password", true), testAccount);
                     Reply(response, 201, SignedInJson(signedIn));
                 }));

    server->Post("/v1/auth/sign-in",
                 handle("auth.sign-in", [this](const auto& request, auto& response, const Caller& caller) {
                     nlohmann::json body = BodyOf(request);
                     SignedIn signedIn = accounts.SignIn(caller, StringField(body, "userName", true),
                                                         StringField(body, "password", true));
                     Reply(response, 200, SignedInJson(signedIn));
                 }));

    server->Post("/v1/auth/sign-out",
                 handle("auth.sign-out", [this](const auto&, auto& response, const Caller& caller) {
                     accounts.SignOut(caller);
                     // 204 carries no body, so only the status is set.
                     response.status = 204;
                 }));

    server->Get(
        "/v1/players/me", handle("players.me", [this](const auto&, auto& response, const Caller& caller) {
            Account account = accounts.Authenticate(caller);
            Reply(response, 200, Json{{"playerId", account.playerId}, {"playerName", account.playerName}});
        }));

    server->Delete("/v1/players/me",
                   handle("players.delete", [this](const auto&, auto& response, const Caller& caller) {
                       accounts.DeleteAccount(caller);
                       response.status = 204;
                   }));

    server->Post(board + "/scores",
                 handle("scores.add", [this](const auto& request, auto& response, const Caller& caller) {
                     nlohmann::json body = BodyOf(request);
                     auto score = body.find("score");
                     // Fractions and negative numbers pass this check; the value goes on as a
                     // double for the service to judge. A double holds whole numbers exactly up to
                     // 2^53, far above the default maxScore.
                     if (score == body.end() || !score->is_number())
                         throw ServiceError(ErrorCode::InvalidRequest, "\"score\" must be a number");
                     auto metadata = body.find("metadata");
                     // Only presence is checked here, so an explicit null still reaches the
                     // service.
                     if (metadata == body.end())
                         throw ServiceError(ErrorCode::InvalidRequest, "\"metadata\" is required");
                     ReplyEntry(response, leaderboards.AddScore(caller, request.matches[1],
                                                                score->get<double>(), *metadata));
                 }));

    server->Get(board + "/scores",
                handle("scores.page", [this](const auto& request, auto& response, const Caller& caller) {
                    int64_t offset = QueryNumber(request, "offset", 0);
                    int64_t limit = QueryNumber(request, "limit", 10);
                    Page page = leaderboards.GetScores(caller, request.matches[1], offset, limit);
                    // The limit comes from the returned page, not from the query, so the client
                    // sees the one the service reports.
                    std::string body = "{\"limit\":" + std::to_string(page.limit) +
                                       ",\"total\":" + std::to_string(page.total) + ",\"results\":[";
                    for (size_t i = 0; i < page.results.size(); ++i) {
                        // The comma goes before each entry but the first, so an empty page gives a
                        // valid "results":[].
                        if (i > 0) body += ',';
                        AppendEntry(body, page.results[i]);
                    }
                    body += "]}";
                    response.status = 200;
                    response.set_content(body, "application/json");
                }));

    // Route patterns must match the whole path, so the "/scores" route above does not take this
    // one.
    server->Get(board + "/scores/me",
                handle("scores.me", [this](const auto& request, auto& response, const Caller& caller) {
                    ReplyEntry(response, leaderboards.GetPlayerScore(caller, request.matches[1]));
                }));
}

int HttpFront::Bind(const std::string& host, int port) {
    // The system picks the port, so the result is the only way to learn it.
    if (port == 0) return server->bind_to_any_port(host);
    return server->bind_to_port(host, port) ? port : -1;
}

// Blocks the calling thread and relies on an earlier successful Bind.
void HttpFront::Run() {
    server->listen_after_bind();
}

// Makes the listening loop in Run return, so it has to come from another thread or a handler.
void HttpFront::Stop() {
    server->stop();
}

}  // namespace leaderboard
