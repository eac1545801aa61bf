/*
 * Answers whether a page can be fetched in time by racing two detached threads over one shared
 * Attempt. One thread sends the request, the other waits for the deadline, and the first to call
 * Decide settles the future. Both hold the Attempt by shared_ptr, so it lives until the slower one
 * ends.
 */
#include "platform/services/NetworkProbe.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// One probe, shared by the thread that asks and the one that keeps its deadline: whichever comes first
// decides. Neither touches the NetworkProbe, which may be gone.
struct Attempt {
    // Guards the fields below; Decide locks it itself, so callers must not already hold it.
    std::mutex mutex;
    std::condition_variable wake;
    std::promise<bool> answer;
    bool decided = false;
    bool finished = false;
    std::shared_ptr<httplib::Client> client;

    void Decide(bool ok) {
        std::lock_guard lock(mutex);
        // A promise accepts one value and throws on a second, so the later caller has to stop
        // here.
        if (decided) return;
        decided = true;
        answer.set_value(ok);
    }
};

bool Ask(const std::string& url, double timeoutSeconds, Attempt& attempt) {
    const size_t scheme = url.find("://");
    // The whole scheme is compared, so "https" fails as well as an address without "://".
    if (scheme == std::string::npos || url.compare(0, scheme, "http") != 0) return false;
    // Starts past the "://": with the scheme ending at index 4, the search begins at 7 and finds
    // the slash that opens the path, if there is one.
    const size_t slash = url.find('/', scheme + 3);
    const std::string origin = slash == std::string::npos ? url : url.substr(0, slash);
    const std::string path = slash == std::string::npos ? "/" : url.substr(slash);
    auto client = std::make_shared<httplib::Client>(origin);
    const auto whole = std::chrono::duration<double>(timeoutSeconds);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(whole);
    // The remainder after whole seconds: 2.5 s becomes 2 s and 500000 µs. These limits apply to
    // connecting and to each read separately, so the overall deadline needs its own thread.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(whole - seconds);
    client->set_connection_timeout(seconds.count(), micros.count());
    client->set_read_timeout(seconds.count(), micros.count());
    {
        std::lock_guard lock(attempt.mutex);
        // If the deadline has already decided the probe, the request is not sent.
        if (attempt.decided) return false;
        attempt.client = client;
    }
    httplib::Result result = client->Get(path);
    return result && result->status >= 200 && result->status < 300;
}

}  // namespace

NetworkProbe::NetworkProbe(std::string address) : url(std::move(address)) {}

std::future<bool> NetworkProbe::ProbeAsync(double timeoutSeconds) {
    auto attempt = std::make_shared<Attempt>();
    std::future<bool> future = attempt->answer.get_future();
    if (url.empty()) {
        attempt->Decide(true);
        return future;
    }
    // The address is copied into the thread, so a later SetUrl or the end of the probe object does
    // not affect it.
    std::thread([attempt, target = url, timeoutSeconds] {
        const bool ok = Ask(target, timeoutSeconds, *attempt);
        attempt->Decide(ok);
        std::lock_guard lock(attempt->mutex);
        attempt->finished = true;
        attempt->client.reset();
        attempt->wake.notify_all();
    }).detach();
    std::thread([attempt, timeoutSeconds] {
        std::unique_lock lock(attempt->mutex);
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
        // Waiting on `finished` rather than on the bare wake-up covers a request that ended before
        // this thread began to wait.
        if (attempt->wake.wait_until(lock, deadline, [&] { return attempt->finished; })) return;
        std::shared_ptr<httplib::Client> client = attempt->client;
        // Released because Decide takes the same mutex; the copied pointer keeps the client alive
        // for stop() even if the other thread resets its own.
        lock.unlock();
        // Too slow counts as no network, even when an answer is still trickling in.
        attempt->Decide(false);
        if (client) client->stop();
    }).detach();
    return future;
}
