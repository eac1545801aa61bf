#pragma once
// The platform store's in-app update service. A desktop has no store: every request fails.
#include <future>
#include <string>

struct AppUpdateInfoResult {
    bool isSuccessful = false;
    std::string error;  // the store's error code name
};

class AppUpdateService {
public:
    virtual ~AppUpdateService() = default;
    virtual std::future<AppUpdateInfoResult> GetAppUpdateInfo() = 0;
    virtual std::future<bool> StartFlexibleUpdate() = 0;
    virtual std::future<bool> CompleteUpdate() = 0;
};

class DesktopAppUpdateService : public AppUpdateService {
public:
    std::future<AppUpdateInfoResult> GetAppUpdateInfo() override {
        std::promise<AppUpdateInfoResult> p;
        p.set_value({false, "ErrorNoStore"});
        return p.get_future();
    }
    std::future<bool> StartFlexibleUpdate() override { return Done(false); }
    std::future<bool> CompleteUpdate() override { return Done(false); }

private:
    static std::future<bool> Done(bool v) {
        std::promise<bool> p;
        p.set_value(v);
        return p.get_future();
    }
};
