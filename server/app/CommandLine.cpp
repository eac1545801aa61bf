/*
 * Turns the program's arguments into one checked configuration. Parse works in two passes: the
 * config file is loaded first, then the flags are applied on top from left to right. Checks that
 * depend on the whole command line follow, and Validate sees the merged result. SplitHostPort
 * serves both the early check here and the server when it binds.
 */
#include "server/app/CommandLine.h"

#include <stdexcept>
#include <vector>

namespace leaderboard {

const char* CommandLine::Usage() {
    return "usage: brawnix-leaderboard [--config FILE] [--listen HOST:PORT] [--db FILE] [--redis URL]\n"
           "                           [--allow-test-accounts] [--threads N]\n"
           "       brawnix-leaderboard backup --db FILE --to FILE\n"
           "Serves the leaderboard and sign-in API over HTTP (default 127.0.0.1:8080, SQLite file\n"
           "brawnix-leaderboard.db). --redis redis://[:password@]host:port[/db] stores in Redis instead.\n"
           "Flags override the --config JSON file. backup copies a live SQLite file consistently.\n";
}

CommandLine CommandLine::Parse(int argc, char** argv) {
    // The program name is skipped, so argc must be at least 1.
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine result;
    size_t i = 0;
    // The word counts as a command only in first place; later it is an unknown argument.
    if (!args.empty() && args[0] == "backup") {
        result.action = Action::Backup;
        i = 1;
    }
    // The config file first, so flags given anywhere override it.
    for (size_t k = i; k + 1 < args.size(); ++k)
        if (args[k] == "--config") result.config = ServiceConfig::FromFile(args[k + 1]);

    // Moves the index onto the value as well, so the main loop does not read it as a flag. For
    // "--db a.db" at 0 and 1, k becomes 1 and the loop goes on at 2.
    auto value = [&](size_t& k) -> const std::string& {
        if (k + 1 >= args.size()) throw std::runtime_error(args[k] + " needs a value");
        return args[++k];
    };
    bool dbGiven = false;
    for (; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--help" || flag == "-h") {
            result.action = Action::Help;
        } else if (flag == "--config") {
            // The file was loaded in the first pass; this steps over its path and reports a
            // missing one.
            value(i);
        } else if (flag == "--listen" && result.action != Action::Backup) {
            result.config.listen = value(i);
        } else if (flag == "--db") {
            result.config.db = value(i);
            dbGiven = true;
        } else if (flag == "--redis" && result.action != Action::Backup) {
            result.config.redis = value(i);
        } else if (flag == "--allow-test-accounts" && result.action != Action::Backup) {
            result.config.allowTestAccounts = true;
        } else if (flag == "--threads" && result.action != Action::Backup) {
            // Only the conversion error is reworded. The runtime_error for a missing value is of
            // another type and passes through unchanged.
            try {
                result.config.threads = std::stoi(value(i));
            } catch (const std::invalid_argument&) {
                throw std::runtime_error("--threads needs a number");
            }
        } else if (flag == "--to" && result.action == Action::Backup) {
            result.backupTo = value(i);
        } else {
            throw std::runtime_error("unknown argument \"" + flag + "\"");
        }
    }
    // The source may also come from the configuration, but the target has to be named with --to.
    if (result.action == Action::Backup &&
        (result.backupTo.empty() || (!dbGiven && result.config.db.empty())))
        throw std::runtime_error("backup needs --db FILE and --to FILE");
    if (result.action == Action::Serve) {
        // The parts are thrown away; splitting now makes a bad address fail as a usage error
        // before anything is started.
        std::string host;
        int port = 0;
        SplitHostPort(result.config.listen, host, port);
    }
    result.config.Validate();
    return result;
}

void SplitHostPort(const std::string& listen, std::string& host, int& port) {
    // The last colon separates the port, so "[::1]:8080" gives "[::1]" and "8080", and the
    // brackets are then removed.
    auto colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0) throw std::runtime_error("--listen must read HOST:PORT");
    host = listen.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    std::string portText = listen.substr(colon + 1);
    // At most five digits get through, so stoi can neither overflow nor meet other characters;
    // 99999 is left for the range check below.
    if (portText.empty() || portText.size() > 5 ||
        portText.find_first_not_of("0123456789") != std::string::npos)
        throw std::runtime_error("--listen: the port must be a number");
    port = std::stoi(portText);
    if (port > 65535) throw std::runtime_error("--listen: the port must be 0..65535");
}

}  // namespace leaderboard
