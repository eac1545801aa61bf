#pragma once
// A private redis-server for one test program: its own loopback port and folder, append-only persistence
// on (flushed every second, and wholly when it is stopped), stopped when asked or at the end.
#include <sys/types.h>

#include <string>
#include <vector>

class RedisServerProcess {
public:
    // The redis-server on PATH, or empty.
    static std::string FindExecutable(const char* program = "redis-server");

    // `extraArgs` are added to the command line (for example to enable cluster mode).
    RedisServerProcess(std::string executable, std::string folder, std::vector<std::string> extraArgs = {});
    ~RedisServerProcess();
    // Starts on a free port (the same one again after a Stop); false with `error` set when it cannot.
    bool Start(std::string& error);
    // SIGTERM and wait: Redis writes its append-only file before it exits.
    void Stop();
    int Port() const { return port; }

private:
    std::string executable;
    std::string folder;
    std::vector<std::string> extraArgs;
    int port = 0;
    pid_t pid = -1;
};
