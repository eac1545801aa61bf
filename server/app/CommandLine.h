#pragma once
// The command line of brawnix-leaderboard:
//   brawnix-leaderboard [--config FILE] [--listen HOST:PORT] [--db FILE] [--redis URL]
//                       [--allow-test-accounts] [--threads N]
//   brawnix-leaderboard backup --db FILE --to FILE
#include <string>

#include "server/core/ServiceConfig.h"

namespace leaderboard {

struct CommandLine {
    enum class Action { Serve, Backup, Help };
    Action action = Action::Serve;
    ServiceConfig config;
    std::string backupTo;

    // Throws std::runtime_error with a message for the user on a bad flag or value.
    static CommandLine Parse(int argc, char** argv);
    static const char* Usage();
};

// "host:port" or "[v6]:port" into its parts; throws std::runtime_error when it is neither.
void SplitHostPort(const std::string& listen, std::string& host, int& port);

}  // namespace leaderboard
