/*
 * Fetches key-value configuration in the background and puts it in force only on activation.
 * FetchAsync starts a Fetch thread and a Watch thread that share a Job, and the first outcome
 * settles it. The service pulls that outcome in through Collect, which the status getters,
 * ActivateAsync and the next FetchAsync call. Values thus pass from the job to `fetched`, then to
 * `active`, which GetString reads ahead of the defaults. Where both locks are needed, the
 * service's mutex is taken before the job's.
 */
#include "platform/services/RemoteConfigService.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>

#include <fmt/format.h>

const char* RemoteFetchStatusName(RemoteFetchStatus status) {
    switch (status) {
        case RemoteFetchStatus::NoFetchYet:
            return "NoFetchYet";
        case RemoteFetchStatus::Pending:
            return "Pending";
        case RemoteFetchStatus::Success:
            return "Success";
        case RemoteFetchStatus::Failure:
            return "Failure";
    }
    return "Failure";
}

using Clock = std::chrono::steady_clock;

// One fetch, shared by the service, the thread that fetches and the thread that enforces the deadline. The
// outcome is decided once, by whichever comes first: the answer, the deadline or the service giving up.
// Neither thread logs or touches the service: either may outlive it.
struct LocalRemoteConfig::Job {
    std::mutex mutex;
    std::condition_variable wake;
    // Made ready by Decide on success and failure alike; the outcome itself is in the fields
    // below.
    std::promise<void> done;
    bool decided = false;
    bool finished = false;  // the fetching thread is done
    bool abandoned = false;
    std::atomic<bool> stopping{false};  // read by the download without the lock
    // Published so that Watch can stop a request in progress; empty for file and text sources.
    std::shared_ptr<httplib::Client> client;
    bool ok = false;
    std::map<std::string, std::string> values;
    std::string error;
    double fetchTime = 0.0;

    // Called with `mutex` held.
    void Decide(bool success, std::map<std::string, std::string> fetchedValues, std::string why) {
        // Later outcomes are dropped. This also keeps set_value from being called twice, which
        // would throw.
        if (decided) return;
        decided = true;
        ok = success;
        values = std::move(fetchedValues);
        error = std::move(why);
        if (ok) {
            // Wall-clock time, since it is reported as seconds since the epoch; deadlines use the
            // steady clock, which clock changes do not move.
            fetchTime =
                std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        }
        // Comes last, so whoever wakes on the future finds the outcome already stored.
        done.set_value();
    }
};

namespace {

using Job = LocalRemoteConfig::Job;

std::optional<std::string> ReadFile(const std::string& path, size_t maxBytes, std::string& error) {
    std::error_code ec;
    // A pipe or a device could block or never end.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "cannot read " + path + " (not a regular file)";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    // One byte more than allowed is requested: with a limit of 262144, reading 262145 bytes proves
    // the file too large without loading the rest of it.
    std::string text(maxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > maxBytes) {
        error = fmt::format("{} is larger than {} bytes", path, maxBytes);
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> HttpGet(const std::string& url, const LocalRemoteConfig::Limits& limits,
                                   Clock::time_point deadline, Job& job, std::string& error) {
    size_t schemeEnd = url.find("://");
    std::string scheme = schemeEnd == std::string::npos ? "" : url.substr(0, schemeEnd);
    if (scheme != "http" && scheme != "https") {
        error = "only http and https addresses are supported: " + url;
        return std::nullopt;
    }
    std::string rest = url.substr(schemeEnd + 3);
    size_t slash = rest.find('/');
    // Without a slash, `slash` is npos and substr takes the whole rest as host and port.
    std::string hostPort = rest.substr(0, slash);
    std::string path = slash == std::string::npos ? "/" : rest.substr(slash);
    auto client = std::make_shared<httplib::Client>(scheme + "://" + hostPort);
    if (!client->is_valid()) {
        error = "cannot reach " + url;
        return std::nullopt;
    }
    // Each limit covers one phase or one wait, not the request as a whole; the deadline is
    // enforced by the receiver below and by Watch.
    client->set_connection_timeout(4, 0);
    client->set_read_timeout(4, 0);
    client->set_write_timeout(4, 0);
    {
        std::lock_guard lock(job.mutex);
        // Checked under the same lock that publishes the client. Either Watch can see the client
        // and stop it, or this sees the decision and sends nothing.
        if (job.decided) return std::nullopt;
        job.client = client;
    }
    std::string body;
    int status = 0;
    bool tooLarge = false;
    auto result = client->Get(
        path,
        [&](const httplib::Response& response) {
            status = response.status;
            // Returning false for any other status ends the request before its body is downloaded;
            // `status` keeps the reason.
            return response.status == 200 && !job.stopping;
        },
        [&](const char* data, size_t length) {
            if (job.stopping || Clock::now() >= deadline) return false;
            // The body never exceeds the limit, so the subtraction cannot wrap. With a limit of
            // 262144 and 262000 bytes held, a chunk of 200 is refused because only 144 fit.
            if (length > limits.maxBytes - body.size()) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        });
    // The order matters: a refusal by either callback also makes `result` an error, so the
    // specific reasons are tested before the general one.
    if (tooLarge) {
        error = fmt::format("the answer from {} is larger than {} bytes", url, limits.maxBytes);
    } else if (status != 0 && status != 200) {
        error = fmt::format("{} answered with status {}", url, status);
    } else if (!result) {
        error = fmt::format("request to {} failed: {}", url, httplib::to_string(result.error()));
    } else {
        return body;
    }
    return std::nullopt;
}

void Fetch(std::shared_ptr<Job> job, LocalRemoteConfig::Source source, LocalRemoteConfig::Limits limits,
           Clock::time_point deadline) {
    std::string why;
    std::optional<std::string> body;
    // The first source that is set wins: text, then file, then URL. A failed file read does not
    // fall through to the URL.
    if (source.text) {
        body = source.text;
    } else if (!source.file.empty()) {
        body = ReadFile(source.file, limits.maxBytes, why);
    } else if (!source.url.empty()) {
        body = HttpGet(source.url, limits, deadline, *job, why);
    } else {
        why = "no remote configuration source is set";
    }
    std::map<std::string, std::string> values;
    bool ok = false;
    if (body) {
        // Parsing without exceptions yields a discarded value on bad input, which then fails the
        // object test like an array or a number would.
        auto j = nlohmann::json::parse(*body, nullptr, false);
        if (j.is_object()) {
            for (auto& [k, v] : j.items())
                values[k] = v.is_string() ? v.get<std::string>() : v.dump();
            ok = true;
        } else {
            why = "the fetched text is not a JSON object";
        }
    }
    // Deciding and finishing happen under one lock, so Watch never sees a decided fetch that is
    // still about to report its result.
    std::lock_guard lock(job->mutex);
    job->Decide(ok, std::move(values), std::move(why));
    job->finished = true;
    job->client.reset();
    job->wake.notify_all();
}

// Keeps the deadline for one job and remains until its fetch has ended, so that the fetch is told
// to stop.
void Watch(std::shared_ptr<Job> job, Clock::time_point deadline, double seconds) {
    std::unique_lock lock(job->mutex);
    job->wake.wait_until(lock, deadline, [&] { return job->finished || job->abandoned; });
    if (job->finished) return;
    // Makes the download callbacks refuse further data, even where stop() has no effect.
    job->stopping = true;
    job->Decide(
        false, {},
        job->abandoned ? std::string("abandoned") : fmt::format("no complete answer within {:g} s", seconds));
    // A stop reaches only a request already connected: keep stopping until the fetch gives up. The lock is
    // let go meanwhile, since a stop can wait for a connection attempt to end.
    while (!job->finished) {
        // The copy keeps the client alive while the lock is released, since Fetch may reset the
        // job's pointer meanwhile.
        std::shared_ptr<httplib::Client> client = job->client;
        lock.unlock();
        if (client) client->stop();
        lock.lock();
        job->wake.wait_for(lock, std::chrono::milliseconds(50), [&] { return job->finished; });
    }
}

}  // namespace

LocalRemoteConfig::LocalRemoteConfig(Source s) : LocalRemoteConfig(std::move(s), Limits{}) {}

LocalRemoteConfig::LocalRemoteConfig(Source s, Limits l) : source(std::move(s)), limits(l) {}

LocalRemoteConfig::~LocalRemoteConfig() {
    std::lock_guard lock(mutex);
    Abandon();
}

// Lets go of the job without waiting; the caller holds the service's mutex. Watch wakes and
// settles the future as "abandoned" if nothing was decided, so a waiter is not left hanging.
void LocalRemoteConfig::Abandon() {
    if (!job) return;
    std::shared_ptr<Job> old = std::move(job);
    std::lock_guard lock(old->mutex);
    old->abandoned = true;
    old->stopping = true;
    old->wake.notify_all();
}

void LocalRemoteConfig::SetSource(Source s) {
    std::lock_guard lock(mutex);
    source = std::move(s);
}

void LocalRemoteConfig::SetDefaults(std::map<std::string, std::string> d) {
    std::lock_guard lock(mutex);
    defaults = std::move(d);
}

bool LocalRemoteConfig::HasSource() const {
    std::lock_guard lock(mutex);
    return source.text || !source.file.empty() || !source.url.empty();
}

std::future<void> LocalRemoteConfig::FetchAsync(double) {
    std::lock_guard lock(mutex);
    // Takes in an outcome that is decided but not yet read, which Abandon would otherwise discard
    // along with the job.
    Collect();
    Abandon();
    auto fresh = std::make_shared<Job>();
    std::future<void> result = fresh->done.get_future();
    job = fresh;
    status = RemoteFetchStatus::Pending;
    error.clear();
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(limits.deadlineSeconds));
    try {
        // Watch starts first, so no fetch runs without its deadline. Both threads get copies, so a
        // later SetSource affects only the next fetch.
        std::thread(Watch, fresh, deadline, limits.deadlineSeconds).detach();
        std::thread(Fetch, fresh, source, limits, deadline).detach();
    } catch (const std::system_error& e) {
        std::lock_guard jobLock(fresh->mutex);
        fresh->Decide(false, {}, std::string("cannot start the fetch: ") + e.what());
        // If Watch started and Fetch did not, this is what lets Watch end.
        fresh->finished = true;
        fresh->wake.notify_all();
    }
    return result;
}

void LocalRemoteConfig::Collect() const {
    if (!job) return;
    std::shared_ptr<Job> current = job;
    {
        std::lock_guard lock(current->mutex);
        // Still undecided: the job is kept and the status stays Pending.
        if (!current->decided) return;
        status = current->ok ? RemoteFetchStatus::Success : RemoteFetchStatus::Failure;
        if (current->ok) {
            fetched = current->values;
            fetchTime = current->fetchTime;
            error.clear();
        } else {
            // A failure leaves `fetched` and `fetchTime` from the last success untouched, so
            // activation can still use those values.
            error = current->error;
        }
    }
    job.reset();
}

RemoteFetchStatus LocalRemoteConfig::LastFetchStatus() const {
    std::lock_guard lock(mutex);
    Collect();
    return status;
}

std::string LocalRemoteConfig::LastFetchError() const {
    std::lock_guard lock(mutex);
    Collect();
    return error;
}

double LocalRemoteConfig::LastFetchTime() const {
    std::lock_guard lock(mutex);
    Collect();
    return fetchTime;
}

std::future<bool> LocalRemoteConfig::ActivateAsync() {
    std::promise<bool> p;
    {
        std::lock_guard lock(mutex);
        Collect();
        // True only if the values differ, so activating twice without a new fetch gives false the
        // second time. The map is replaced, not merged: a key missing from the new fetch goes back
        // to its default.
        bool changed = active != fetched;
        active = fetched;
        p.set_value(changed);
    }
    return p.get_future();
}

std::string LocalRemoteConfig::GetString(const std::string& key) const {
    std::lock_guard lock(mutex);
    // An activated empty text counts as a value and hides the default; fetched values do not show
    // here until activated.
    if (auto it = active.find(key); it != active.end()) return it->second;
    if (auto it = defaults.find(key); it != defaults.end()) return it->second;
    return {};
}
