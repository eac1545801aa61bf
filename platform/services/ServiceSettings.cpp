#include "platform/services/ServiceSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/runtime/Log.h"

namespace {
nlohmann::json ToJson(const ServiceSettings& s) {
    return {
        {"ads",
         {{"fillRate", s.adFillRate},
          {"loadDelaySeconds", s.adLoadDelaySeconds},
          {"interstitialSeconds", s.interstitialSeconds},
          {"interstitialCloseAfterSeconds", s.interstitialCloseAfterSeconds},
          {"rewardedSeconds", s.rewardedSeconds},
          {"appOpenSeconds", s.appOpenSeconds},
          {"mediationSdkKey", s.mediationSdkKey},
          {"appOpenAdUnitId", s.adUnits.appOpen},
          {"bannerAdUnitId", s.adUnits.banner},
          {"interId", s.adUnits.interstitial},
          {"rewardID", s.adUnits.rewarded}}},
        {"remoteConfig", {{"file", s.remoteConfigFile}, {"url", s.remoteConfigUrl}}},
        {"probeUrl", s.probeUrl},
    };
}

template <class T>
void Read(const nlohmann::json& obj, const char* key, T& out, const std::string& file) {
    if (!obj.is_object() || !obj.contains(key)) return;
    try {
        out = obj.at(key).get<T>();
    } catch (const std::exception&) {
        Log::Warning("[services] " + file + ": '" + key + "' has the wrong type; using " +
                     nlohmann::json(out).dump());
    }
}
}  // namespace

ServiceSettings ServiceSettings::Load(const std::filesystem::path& saveFolder) {
    ServiceSettings s;
    if (saveFolder.empty()) return s;
    std::filesystem::path path = saveFolder / kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::ofstream out(path);
        if (out) out << ToJson(s).dump(2) << "\n";
        return s;
    }
    std::ifstream in(path);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    const std::string name = path.string();
    if (j.is_discarded() || !j.is_object()) {
        Log::Warning("[services] " + name + " is not a JSON object; using default service settings");
        return s;
    }
    if (j.contains("ads")) {
        const auto& a = j["ads"];
        Read(a, "fillRate", s.adFillRate, name);
        Read(a, "loadDelaySeconds", s.adLoadDelaySeconds, name);
        Read(a, "interstitialSeconds", s.interstitialSeconds, name);
        Read(a, "interstitialCloseAfterSeconds", s.interstitialCloseAfterSeconds, name);
        Read(a, "rewardedSeconds", s.rewardedSeconds, name);
        Read(a, "appOpenSeconds", s.appOpenSeconds, name);
        Read(a, "mediationSdkKey", s.mediationSdkKey, name);
        Read(a, "appOpenAdUnitId", s.adUnits.appOpen, name);
        Read(a, "bannerAdUnitId", s.adUnits.banner, name);
        Read(a, "interId", s.adUnits.interstitial, name);
        Read(a, "rewardID", s.adUnits.rewarded, name);
    }
    if (j.contains("remoteConfig")) {
        Read(j["remoteConfig"], "file", s.remoteConfigFile, name);
        Read(j["remoteConfig"], "url", s.remoteConfigUrl, name);
    }
    Read(j, "probeUrl", s.probeUrl, name);
    if (s.adFillRate < 0.0f || s.adFillRate > 1.0f) {
        Log::Warning("[services] " + name + ": fillRate must be within 0..1; using 1");
        s.adFillRate = 1.0f;
    }
    return s;
}
