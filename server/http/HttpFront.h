#pragma once
// The HTTP/JSON face of the services (the API is written down in server/API.md). Plain HTTP: TLS belongs
// to a reverse proxy in front. Every handler is timed and logged as one structured line; no header or
// body is ever logged.
#include <memory>
#include <string>

#include "server/core/AccountService.h"
#include "server/core/LeaderboardService.h"
#include "server/core/Logger.h"
#include "server/core/ServiceConfig.h"
#include "server/core/Store.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace leaderboard {

class HttpFront {
public:
    HttpFront(AccountService& accounts, LeaderboardService& leaderboards, Store& store,
              const ServiceConfig& config, Logger& log);
    ~HttpFront();

    // Binds `host:port` (port 0: any free port) and returns the port, or -1 when it cannot.
    int Bind(const std::string& host, int port);
    // Serves until Stop; requests in flight are finished first.
    void Run();
    // Safe from any thread.
    void Stop();

private:
    void Routes();
    Caller CallerOf(const httplib::Request& request) const;

    AccountService& accounts;
    LeaderboardService& leaderboards;
    Store& store;
    const ServiceConfig& config;
    Logger& log;
    std::unique_ptr<httplib::Server> server;
};

}  // namespace leaderboard
