#pragma once
// User consent for advertising. The local service answers at once that adverts may be requested.
#include <functional>
#include <string>

class ConsentService {
public:
    virtual ~ConsentService() = default;
    // done(error): empty error on success.
    virtual void RequestConsentInfoUpdate(std::function<void(const std::string& error)> done) = 0;
    virtual void LoadAndShowConsentFormIfRequired(std::function<void(const std::string& formError)> done) = 0;
    virtual bool CanRequestAds() const = 0;
};

class LocalConsentService : public ConsentService {
public:
    std::string updateError;  // tests may set these to walk the other branches
    std::string formError;
    bool canRequestAds = true;
    void RequestConsentInfoUpdate(std::function<void(const std::string&)> done) override {
        done(updateError);
    }
    void LoadAndShowConsentFormIfRequired(std::function<void(const std::string&)> done) override {
        done(formError);
    }
    bool CanRequestAds() const override { return canRequestAds; }
};
