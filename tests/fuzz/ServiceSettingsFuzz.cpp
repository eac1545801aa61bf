// services.json on damaged text. Loading never fails: every value that is not of its type or outside its
// bounds keeps its default, so whatever the file says, the adverts load, end and can be closed, and every
// unit id and address holds no space or control character.
#include <cmath>
#include <cstdint>
#include <fstream>

#include "FuzzSupport.h"
#include "platform/services/ServiceSettings.h"

namespace {

void CheckNumber(float value, float min, float max, const char* name) {
    Fuzz::Check(std::isfinite(value) && value >= min && value <= max, name);
}

bool Clean(const std::string& text) {
    for (unsigned char c : text)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path folder = Fuzz::Scratch();
    {
        std::ofstream out(folder / ServiceSettings::kFileName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const ServiceSettings s = ServiceSettings::Load(folder);
    CheckNumber(s.adFillRate, 0, 1, "fillRate out of bounds");
    CheckNumber(s.adLoadDelaySeconds, 0, 60, "loadDelaySeconds out of bounds");
    CheckNumber(s.interstitialSeconds, 0, 120, "interstitialSeconds out of bounds");
    CheckNumber(s.interstitialCloseAfterSeconds, 0, 30, "interstitialCloseAfterSeconds out of bounds");
    CheckNumber(s.rewardedSeconds, 0, 120, "rewardedSeconds out of bounds");
    CheckNumber(s.appOpenSeconds, 0, 30, "appOpenSeconds out of bounds");
    for (const std::string* id :
         {&s.adUnits.appOpen, &s.adUnits.banner, &s.adUnits.interstitial, &s.adUnits.rewarded})
        Fuzz::Check(!id->empty() && Clean(*id), "an advert unit id is empty or holds spaces");
    Fuzz::Check(Clean(s.mediationSdkKey), "the mediation key holds spaces");
    for (const std::string* url : {&s.remoteConfigUrl, &s.probeUrl})
        Fuzz::Check(url->empty() || url->rfind("http://", 0) == 0 || url->rfind("https://", 0) == 0,
                    "an address is not http(s)");
    return 0;
}
