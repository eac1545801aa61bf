#include "platform/services/RemoteConfigService.h"

#include <httplib.h>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/runtime/Log.h"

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

namespace {
std::optional<std::string> HttpGet(const std::string& url, std::string& error) {
    size_t schemeEnd = url.find("://");
    std::string scheme = schemeEnd == std::string::npos ? "" : url.substr(0, schemeEnd);
    if (scheme != "http" && scheme != "https") {
        error = "only http and https addresses are supported: " + url;
        return std::nullopt;
    }
    std::string rest = url.substr(schemeEnd + 3);
    size_t slash = rest.find('/');
    std::string hostPort = rest.substr(0, slash);
    std::string path = slash == std::string::npos ? "/" : rest.substr(slash);
    httplib::Client client(scheme + "://" + hostPort);
    client.set_connection_timeout(4, 0);
    client.set_read_timeout(4, 0);
    auto res = client.Get(path);
    if (!res) {
        error = "request failed: " + httplib::to_string(res.error());
        return std::nullopt;
    }
    if (res->status != 200) {
        error = "status " + std::to_string(res->status);
        return std::nullopt;
    }
    return res->body;
}
}  // namespace

LocalRemoteConfig::LocalRemoteConfig(Source s) : source(std::move(s)) {}

LocalRemoteConfig::~LocalRemoteConfig() {
    if (running.valid()) running.wait();
}

void LocalRemoteConfig::SetSource(Source s) {
    std::lock_guard lock(mutex);
    source = std::move(s);
}

void LocalRemoteConfig::SetDefaults(std::map<std::string, std::string> d) {
    std::lock_guard lock(mutex);
    defaults = std::move(d);
}

std::future<void> LocalRemoteConfig::FetchAsync(double) {
    // One fetch at a time: the previous one finishes (and reports) before this one is pending.
    if (running.valid()) running.wait();
    Source s;
    {
        std::lock_guard lock(mutex);
        s = source;
        status = RemoteFetchStatus::Pending;
    }
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> result = done->get_future();
    running = std::async(std::launch::async, [this, s, done] {
        RunFetch(s);
        done->set_value();
    });
    return result;
}

void LocalRemoteConfig::RunFetch(Source s) {
    std::string error;
    std::optional<std::string> body;
    if (s.text) {
        body = s.text;
    } else if (!s.file.empty()) {
        std::ifstream in(s.file);
        if (in) {
            std::stringstream ss;
            ss << in.rdbuf();
            body = ss.str();
        } else {
            error = "cannot read " + s.file;
        }
    } else if (!s.url.empty()) {
        body = HttpGet(s.url, error);
    } else {
        error = "no remote configuration source is set";
    }
    std::map<std::string, std::string> values;
    bool ok = false;
    if (body) {
        auto j = nlohmann::json::parse(*body, nullptr, false);
        if (j.is_object()) {
            for (auto& [k, v] : j.items())
                values[k] = v.is_string() ? v.get<std::string>() : v.dump();
            ok = true;
        } else {
            error = "the fetched text is not a JSON object";
        }
    }
    if (!ok) Log::Debug("[remote-config] fetch failed: " + error);
    std::lock_guard lock(mutex);
    status = ok ? RemoteFetchStatus::Success : RemoteFetchStatus::Failure;
    if (ok) {
        fetched = std::move(values);
        fetchTime =
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
}

RemoteFetchStatus LocalRemoteConfig::LastFetchStatus() const {
    std::lock_guard lock(mutex);
    return status;
}

double LocalRemoteConfig::LastFetchTime() const {
    std::lock_guard lock(mutex);
    return fetchTime;
}

std::future<bool> LocalRemoteConfig::ActivateAsync() {
    std::promise<bool> p;
    {
        std::lock_guard lock(mutex);
        bool changed = active != fetched;
        active = fetched;
        p.set_value(changed);
    }
    return p.get_future();
}

std::string LocalRemoteConfig::GetString(const std::string& key) const {
    std::lock_guard lock(mutex);
    if (auto it = active.find(key); it != active.end()) return it->second;
    if (auto it = defaults.find(key); it != defaults.end()) return it->second;
    return {};
}
