#pragma once
// Remote configuration: defaults, an asynchronous fetch, then activation of what was fetched. Values are
// texts by key. Fetches run off the main thread; results are read on the main thread after the future.
#include <cstddef>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

enum class RemoteFetchStatus { NoFetchYet, Pending, Success, Failure };
const char* RemoteFetchStatusName(RemoteFetchStatus status);

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;
    virtual void SetDefaults(std::map<std::string, std::string> defaults) = 0;
    virtual std::future<void> FetchAsync(double cacheExpirationSeconds) = 0;
    virtual RemoteFetchStatus LastFetchStatus() const = 0;
    // Why the last fetch failed, for the log; empty otherwise.
    virtual std::string LastFetchError() const = 0;
    // False when nothing is configured to fetch from: every fetch fails and the defaults stay, as intended.
    virtual bool HasSource() const = 0;
    // Seconds since the epoch of the last successful fetch.
    virtual double LastFetchTime() const = 0;
    virtual std::future<bool> ActivateAsync() = 0;
    // The activated value, else the default, else empty.
    virtual std::string GetString(const std::string& key) const = 0;
};

// Fetches a JSON object (key → text; other values are kept as their JSON text) from a file, an http URL,
// or a text given directly (tests). With no source every fetch fails, so the defaults stay in force.
//
// A fetch never holds anyone up: it has an overall deadline (not only one per read, which a server sending
// a byte a second never trips) and a size cap; past either it fails with the reason. Its future is ready
// by the deadline at the latest, and destroying the service abandons a fetch in flight without waiting.
class LocalRemoteConfig : public RemoteConfigService {
public:
    struct Source {
        std::string file;
        std::string url;
        std::optional<std::string> text;
    };
    struct Limits {
        double deadlineSeconds = 10.0;
        size_t maxBytes = 256 * 1024;
    };
    explicit LocalRemoteConfig(Source source = {});
    LocalRemoteConfig(Source source, Limits limits);
    ~LocalRemoteConfig() override;
    LocalRemoteConfig(const LocalRemoteConfig&) = delete;
    LocalRemoteConfig& operator=(const LocalRemoteConfig&) = delete;
    void SetSource(Source s);

    void SetDefaults(std::map<std::string, std::string> defaults) override;
    // A fetch started while another is in flight abandons that one.
    std::future<void> FetchAsync(double cacheExpirationSeconds) override;
    RemoteFetchStatus LastFetchStatus() const override;
    std::string LastFetchError() const override;
    bool HasSource() const override;
    double LastFetchTime() const override;
    std::future<bool> ActivateAsync() override;
    std::string GetString(const std::string& key) const override;

    struct Job;

private:
    // Takes over the outcome of the fetch in flight once it is known. Called with `mutex` held.
    void Collect() const;
    void Abandon();

    mutable std::mutex mutex;
    Source source;
    Limits limits;
    std::map<std::string, std::string> defaults;
    mutable std::map<std::string, std::string> fetched;
    std::map<std::string, std::string> active;
    mutable RemoteFetchStatus status = RemoteFetchStatus::NoFetchYet;
    mutable std::string error;
    mutable double fetchTime = 0.0;
    // Shared with the fetch's threads, which outlive the service when it is destroyed mid-fetch.
    mutable std::shared_ptr<Job> job;
};
