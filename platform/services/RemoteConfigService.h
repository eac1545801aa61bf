#pragma once
// Remote configuration: defaults, an asynchronous fetch, then activation of what was fetched. Values are
// texts by key. Fetches run off the main thread; results are read on the main thread after the future.
#include <future>
#include <map>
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
    // Seconds since the epoch of the last successful fetch.
    virtual double LastFetchTime() const = 0;
    virtual std::future<bool> ActivateAsync() = 0;
    // The activated value, else the default, else empty.
    virtual std::string GetString(const std::string& key) const = 0;
};

// Fetches a JSON object (key → text; other values are kept as their JSON text) from a file, an http URL,
// or a text given directly (tests). With no source every fetch fails, so the defaults stay in force.
class LocalRemoteConfig : public RemoteConfigService {
public:
    struct Source {
        std::string file;
        std::string url;
        std::optional<std::string> text;
    };
    explicit LocalRemoteConfig(Source source = {});
    ~LocalRemoteConfig() override;
    void SetSource(Source s);

    void SetDefaults(std::map<std::string, std::string> defaults) override;
    std::future<void> FetchAsync(double cacheExpirationSeconds) override;
    RemoteFetchStatus LastFetchStatus() const override;
    double LastFetchTime() const override;
    std::future<bool> ActivateAsync() override;
    std::string GetString(const std::string& key) const override;

private:
    void RunFetch(Source s);
    mutable std::mutex mutex;
    Source source;
    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> fetched;
    std::map<std::string, std::string> active;
    RemoteFetchStatus status = RemoteFetchStatus::NoFetchYet;
    double fetchTime = 0.0;
    std::future<void> running;
};
