// The remote configuration on a damaged download: the fetched text becomes the service's values or the
// fetch fails with a reason, and the pacing text read from it ("Config_Time") is taken only when it passes
// the authored table's checks, so no remote file can make interstitials come without pause.
#include <cmath>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/services/RemoteConfigService.h"
#include "services/ConfigTimeParser.h"

namespace {
constexpr const char* kPacingKey = "Config_Time";
constexpr const char* kDefaultPacing = R"({"time_inter": 120, "time_inter_afk": 60, "time_inter_btn": 40})";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LocalRemoteConfig::Source source;
    source.text = std::string(Fuzz::Text(data, size));
    LocalRemoteConfig config(source);
    config.SetDefaults({{kPacingKey, kDefaultPacing}});
    config.FetchAsync(0).get();
    const RemoteFetchStatus status = config.LastFetchStatus();
    Fuzz::Check(status == RemoteFetchStatus::Success || status == RemoteFetchStatus::Failure,
                "a finished fetch is neither done nor failed");
    if (status == RemoteFetchStatus::Failure)
        Fuzz::Check(!config.LastFetchError().empty(), "a failed fetch gives no reason");
    config.ActivateAsync().get();

    std::string error;
    if (auto pacing = ConfigTimeParser::Parse(config.GetString(kPacingKey), error)) {
        for (float seconds : {pacing->time_inter, pacing->time_inter_afk, pacing->time_inter_btn})
            Fuzz::Check(std::isfinite(seconds) && seconds >= 0,
                        "accepted pacing holds a bad number of seconds");
    } else {
        Fuzz::Check(!error.empty(), "refused pacing gives no reason");
    }
    return 0;
}
