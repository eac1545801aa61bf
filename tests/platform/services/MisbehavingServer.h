/*
 * Accepts loopback connections on a background thread and answers each with a response that does
 * not reach its end, for testing deadlines, size caps and aborts. The constructor opens the socket
 * and starts the thread; Serve then writes according to the mode until the client hangs up or the
 * destructor sets the stop flag. That flag and the accepted flag are atomic because the test's
 * thread and the serving thread share them.
 */
#pragma once
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

// A loopback HTTP server that never finishes its answer: it drips its headers or its body a byte a second,
// or floods an endless body. It serves one connection at a time until destroyed.
class MisbehavingServer {
public:
    enum class Mode { DripHeaders, DripBody, Flood };
    explicit MisbehavingServer(Mode m) : mode(m) {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // Binding to port 0 lets the system choose a free one, which getsockname reads back for
        // Url().
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(listener, 4) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            ADD_FAILURE() << "no loopback socket";
        }
        port = ntohs(address.sin_port);
        // Started last, since Serve uses the listener at once.
        thread = std::thread([this] { Serve(); });
    }
    ~MisbehavingServer() {
        // The order matters: the thread must have ended before the listener it polls is closed.
        stop = true;
        thread.join();
        ::close(listener);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/config.json"; }
    // Turns true at the first connection and stays so; a test can wait on it to know that a
    // request is in flight.
    bool Accepted() const { return accepted; }

private:
    // Waits up to `seconds`, in small steps so that the destructor is not kept waiting.
    bool Pause(double seconds) {
        for (double waited = 0; waited < seconds && !stop; waited += 0.05)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // False means the server is being destroyed, which ends the caller's loop.
        return !stop;
    }
    bool Send(int client, const std::string& text) {
        // MSG_NOSIGNAL makes writing to a closed connection return an error; otherwise SIGPIPE
        // would end the test process. A partial write also counts as failure.
        return ::send(client, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }
    void Serve() {
        while (!stop) {
            pollfd wait{listener, POLLIN, 0};
            // Wakes every 50 ms without a client, to look at the stop flag.
            if (::poll(&wait, 1, 50) <= 0) continue;
            int client = ::accept(listener, nullptr, nullptr);
            if (client < 0) continue;
            accepted = true;
            bool open = true;
            if (mode == Mode::DripHeaders) {
                // The header line is left without its line end, so the headers never finish.
                open = Send(client, "HTTP/1.1 200 OK\r\nX-Slow: ");
                while (open && Pause(1.0))
                    open = Send(client, "z");
            } else if (mode == Mode::DripBody) {
                // Promises 100000 bytes and sends one a second, which would take over a day.
                open = Send(client, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n{");
                while (open && Pause(1.0))
                    open = Send(client, " ");
            } else {
                // No Content-Length, so the client cannot refuse by the announced size and has to
                // count what arrives.
                open = Send(client, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
                const std::string chunk(64 * 1024, ' ');
                while (open && !stop)
                    open = Send(client, chunk);
            }
            ::close(client);
        }
    }

    Mode mode;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    std::atomic<bool> accepted{false};
    std::thread thread;
};
