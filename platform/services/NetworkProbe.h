#pragma once
// Whether the network works: the platform's reachability flag, and a request for a page whose answer
// proves it. A probe never holds anyone up: it runs on its own thread, its future is ready by the
// deadline at the latest, and a probe in flight outlives the object without touching it.
#include <atomic>
#include <future>
#include <memory>
#include <string>

class NetworkProbe {
public:
    // `url`: the page to ask for (http only); empty: nothing to ask, every probe succeeds (the services in
    // use all run on this machine).
    explicit NetworkProbe(std::string url = {});
    virtual ~NetworkProbe() = default;

    const std::string& Url() const { return url; }
    void SetUrl(std::string address) { url = std::move(address); }

    // False when the device reports no network at all (flight mode). Desktops have no such report, so
    // this is true unless set otherwise (tests switch it).
    virtual bool IsReachable() const { return reachable; }
    void SetReachable(bool value) { reachable = value; }

    // True when the page answered with a 2xx status within `timeoutSeconds`.
    virtual std::future<bool> ProbeAsync(double timeoutSeconds);

private:
    std::string url;
    std::atomic<bool> reachable{true};
};
