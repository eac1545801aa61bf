/*
 * Runs a redis-server child process on a loopback port and reports it started only once that very
 * process answers. Start picks a port unless an earlier call left one, forks and execs the server,
 * then polls until the process id the server reports equals the child's. Stop sends SIGTERM and
 * reaps the child, and the destructor calls it. Stop resets the pid but leaves the port, so a
 * later Start comes back at the same address with the same folder.
 */
#include "tests/server/RedisServerProcess.h"

#include <arpa/inet.h>
#include <hiredis/hiredis.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// Binding is the test, and the socket is closed again at once, so the answer is only a snapshot:
// another process can take the port before Redis binds it. Start's retries cover that.
bool PortFree(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return free;
}

int AnyFreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // Stays 0 when bind or getsockname fails, which the port > 0 test in FreeLoopbackPort's loop
    // turns down.
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// A free port whose cluster bus port (10000 above) is free too.
int FreeLoopbackPort() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        int port = AnyFreePort();
        // 55535 + 10000 = 65535, the highest TCP port; a larger sum would wrap in PortFree's cast
        // to 16 bits and test some other port.
        if (port > 0 && port <= 55535 && PortFree(port + 10000)) return port;
    }
    return AnyFreePort();
}

// Our own server answers, with its data loaded (PING says LOADING until then). A server another test
// started on the same port (it took the port first, and ours is about to exit) answers too, so its
// process id must be the one we started.
bool Answers(int port, pid_t pid) {
    timeval timeout{0, 200000};
    redisContext* context = redisConnectWithTimeout("127.0.0.1", port, timeout);
    bool ours = false;
    if (context && !context->err) {
        auto* pong = static_cast<redisReply*>(redisCommand(context, "PING"));
        // While data loads, PING gets an error reply rather than a status, so INFO is not asked
        // and the caller polls again.
        auto* info = pong && pong->type == REDIS_REPLY_STATUS
                         ? static_cast<redisReply*>(redisCommand(context, "INFO server"))
                         : nullptr;
        if (info && info->type == REDIS_REPLY_STRING) {
            const std::string text(info->str, info->len);
            // The newline before and the carriage return after pin the match to a whole line: pid
            // 123 must not match "process_id:1234".
            ours = text.find("\nprocess_id:" + std::to_string(pid) + "\r") != std::string::npos;
        }
        if (info) freeReplyObject(info);
        if (pong) freeReplyObject(pong);
    }
    if (context) redisFree(context);
    return ours;
}

}  // namespace

std::string RedisServerProcess::FindExecutable(const char* program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/usr/local/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        auto candidate = std::filesystem::path(folder) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

RedisServerProcess::RedisServerProcess(std::string executable, std::string folder,
                                       std::vector<std::string> extraArgs)
    : executable(std::move(executable)), folder(std::move(folder)), extraArgs(std::move(extraArgs)) {}

RedisServerProcess::~RedisServerProcess() {
    Stop();
}

bool RedisServerProcess::Start(std::string& error) {
    // Read once before the loop, because the loop itself sets the port. A kept port is used for
    // all five attempts.
    bool keepPort = port != 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!keepPort) port = FreeLoopbackPort();
        std::vector<std::string> args = {executable,
                                         "--port",
                                         std::to_string(port),
                                         "--bind",
                                         "127.0.0.1",
                                         "--dir",
                                         folder,
                                         "--appendonly",
                                         "yes",
                                         "--appendfsync",
                                         "everysec",
                                         "--save",
                                         "",
                                         "--daemonize",
                                         "no",
                                         "--logfile",
                                         folder + "/redis.log"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        pid = ::fork();
        // The child either becomes the server or leaves through _exit, so it never runs the test
        // program's exit handlers or flushes its copied buffers.
        if (pid == 0) {
            std::vector<char*> argv;
            for (auto& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            ::execv(executable.c_str(), argv.data());
            ::_exit(127);
        }
        // Up to a minute for it to answer (a guard against a hang; a loaded machine starts it slowly); a
        // port someone else took makes it exit, and we try another.
        for (int wait = 0; wait < 1200; ++wait) {
            if (Answers(port, pid)) return true;
            int status = 0;
            // The child has exited and is reaped here; clearing the pid keeps Stop from signalling
            // a number the system may have given to another process.
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        Stop();
    }
    error = "redis-server did not start; see " + folder + "/redis.log";
    return false;
}

void RedisServerProcess::Stop() {
    // Also protects kill, for which 0 means the whole process group and -1 every process we may
    // signal.
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
}
