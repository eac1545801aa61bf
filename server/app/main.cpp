// brawnix-leaderboard: the leaderboard and sign-in service, or the backup of its SQLite file.
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

#include "server/app/CommandLine.h"
#include "server/core/AccountService.h"
#include "server/core/Clock.h"
#include "server/core/LeaderboardService.h"
#include "server/core/Logger.h"
#include "server/http/HttpFront.h"
#include "server/storage/RedisStore.h"
#include "server/storage/SqliteStore.h"

using namespace leaderboard;

namespace {

// Compares text only and resolves nothing. SplitHostPort has already removed IPv6 brackets, hence
// the bare "::1". The result decides a warning, not whether the server starts.
bool IsLoopbackHost(const std::string& host) {
    return host == "localhost" || host.rfind("127.", 0) == 0 || host == "::1";
}

// Blocks until the server stops, returning 1 when it cannot listen and 0 after a stop. The store
// and clock are declared before the services built on them, so they are destroyed after them.
int Serve(const ServiceConfig& config, Logger& log) {
    std::string host;
    int port = 0;
    SplitHostPort(config.listen, host, port);

    // SIGINT and SIGTERM go to one waiting thread, never into the middle of a request.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit this mask, so it must be set before any are started. sigwait also needs
    // the signals to be blocked.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then gives an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<Store> store;
    // A Redis address takes precedence; the SQLite path is used only when it is empty.
    if (!config.redis.empty()) {
        store = std::make_unique<RedisStore>(RedisAddress::Parse(config.redis), config.threads);
    } else {
        // The thread count passed on is capped: 64 becomes 32, while 8 stays 8.
        store = std::make_unique<SqliteStore>(
            SqliteStore::Options{config.db, config.sqliteSynchronous, std::min(config.threads, 32)});
    }
    SystemClock clock;
    AccountService accounts(*store, config, clock, log);
    LeaderboardService leaderboards(*store, accounts, config, clock, log);
    HttpFront front(accounts, leaderboards, *store, config, log);
    int bound = front.Bind(host, port);
    // This return comes before the waiter thread exists, so there is nothing to wake or join.
    if (bound < 0) {
        log.Error("listen_failed", {{"listen", config.listen}});
        return 1;
    }
    if (!IsLoopbackHost(host))
        log.Warning("public_listen",
                    {{"host", host}, {"note", "plain HTTP: put a TLS reverse proxy in front"}});
    if (config.allowTestAccounts) log.Warning("test_accounts_allowed", {});
    log.Info("listening", {{"host", host},
                           {"port", bound},
                           {"storage", store->EngineName()},
                           {"where", config.redis.empty() ? config.db : std::string("redis")}});

    std::atomic<bool> finished = false;
    std::thread waiter([&] {
        int received = 0;
        sigwait(&stopSignals, &received);
        // Tells the wake-up sent after Run from a real stop request, which has to be logged and
        // passed to the front.
        if (finished) return;
        log.Info("stopping", {{"signal", received == SIGINT ? "SIGINT" : "SIGTERM"}});
        front.Stop();
    });
    front.Run();
    // Run also returns when the server fails on its own: wake the waiter so it can be joined.
    finished = true;
    pthread_kill(waiter.native_handle(), SIGTERM);
    // Destroying a thread that is still joinable would terminate the process.
    waiter.join();
    log.Info("stopped", {});
    return 0;
}

}  // namespace

// Exit codes: 2 for a bad command line, with the usage on stderr, 1 for a failure while running,
// and 0 otherwise. Parsing has its own try block to keep the first two apart.
int main(int argc, char** argv) {
    Logger log;
    CommandLine commandLine;
    try {
        commandLine = CommandLine::Parse(argc, argv);
    } catch (const std::exception& e) {
        log.Error("bad_arguments", {{"reason", e.what()}});
        std::fputs(CommandLine::Usage(), stderr);
        return 2;
    }
    try {
        switch (commandLine.action) {
            case CommandLine::Action::Help:
                std::fputs(CommandLine::Usage(), stdout);
                return 0;
            case CommandLine::Action::Backup:
                SqliteStore::BackupFile(commandLine.config.db, commandLine.backupTo);
                log.Info("backup_done", {{"from", commandLine.config.db}, {"to", commandLine.backupTo}});
                return 0;
            case CommandLine::Action::Serve:
                return Serve(commandLine.config, log);
        }
    } catch (const std::exception& e) {
        log.Error("fatal", {{"reason", e.what()}});
        return 1;
    }
    return 0;
}
