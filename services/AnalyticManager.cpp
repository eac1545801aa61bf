/*
 * Turns game milestones into analytics events and holds config_Time, the advert pacing that
 * AdManager reads. Start parses the authored text first, so a pacing is in force before the remote
 * one is tried; InitData, FetchRoutine and ApplyRemote then fetch, activate and parse the remote
 * text in that order. A failed fetch or parse leaves the pacing as it was, and a successful one
 * makes AdManager restart its timers.
 */
#include "services/AnalyticManager.h"

#include "core/SavedKeys.h"
#include "core/data/DataController.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Ref.h"
#include "platform/services/PlatformServices.h"
#include "services/AdManager.h"
#include "services/ConfigTimeParser.h"

AnalyticManager* AnalyticManager::i = nullptr;

void AnalyticManager::Awake() {
    // The latest instance to wake takes over the pointer, and OnDestroy clears it only if it still
    // belongs to the one being destroyed.
    i = this;
    // Two fields differ only in case: config_time is the JSON text, config_Time the parsed values.
    // The tables fill the text only when the component has none of its own.
    if (config_time.empty() && DataController::TablesLoaded())
        config_time = DataController::Tables().config_time;
}

void AnalyticManager::OnDestroy() {
    if (i == this) i = nullptr;
}

int AnalyticManager::joingame() {
    return PlayerPrefs::GetInt(SavedKeys::Joingame, 0);
}
void AnalyticManager::joingame(int value) {
    PlayerPrefs::SetInt(SavedKeys::Joingame, value);
}

// Events are dropped silently when there is no analytics service, so callers need no check.
void AnalyticManager::Send(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    PlatformServices* s = PlatformServices::Current();
    if (s && s->analytics) s->analytics->LogEvent(name, std::move(parameters));
}

void AnalyticManager::Start() {
    std::string error;
    // If the text cannot be parsed, config_Time keeps its previous values and SetTime below still
    // runs with them.
    if (auto parsed = ConfigTimeParser::Parse(config_time, error)) {
        config_Time = *parsed;
    } else {
        Log::Error("[analytics] the default Config_Time cannot be read: {}", error);
    }
    if (AdManager::instance) AdManager::instance->SetTime();

    PlatformServices* s = PlatformServices::Current();
    if (s && s->analytics) {
        Ref<AnalyticManager> self(this);
        // Events do not wait for this answer: Send tests only that the service exists.
        s->analytics->CheckAndFixDependencies([self](const std::string& status) {
            if (!self) return;
            if (status != "Available")
                Log::Error("[analytics] Could not resolve all dependencies: {}", status);
            else
                self->app = true;
        });
    }
    InitData();
}

void AnalyticManager::LogEventContent(const std::string& content) {
    Send(content);
}
void AnalyticManager::LogEventAdsInter() {
    Send("inter_ads");
}
void AnalyticManager::LogEventAdsReward() {
    Send("reward_ads");
}

void AnalyticManager::LogEventStartGame() {
    // Sends the count of earlier joins and then raises it, so the first game reports 0 and stores
    // 1. The event name is shared with LogEventStartLevel; the parameter tells the two apart.
    Send("start_level", {{"total_join", int64_t{joingame()}}});
    joingame(joingame() + 1);
}

void AnalyticManager::LogEventStartLevel(int level) {
    Send("start_level", {{"level", int64_t{level}}});
}
void AnalyticManager::LogEventLevelComplete(int level) {
    Send("level_complete", {{"level", int64_t{level}}});
}
void AnalyticManager::LogEventLevelFail(int level) {
    Send("level_fail", {{"level", int64_t{level}}});
}

void AnalyticManager::InitData() {
    PlatformServices* s = PlatformServices::Current();
    if (!s || !s->remoteConfig) return;
    // Registers the authored text under the same key that ApplyRemote reads, before the fetch
    // starts.
    s->remoteConfig->SetDefaults({{Key_ConfigTime, config_time}});
    FetchDataAsync();
}

void AnalyticManager::FetchDataAsync() {
    if (!gameObject()->activeInHierarchy()) return;
    StartCoroutine(FetchRoutine());
}

Routine AnalyticManager::FetchRoutine() {
    PlatformServices* s = PlatformServices::Current();
    if (!s || !s->remoteConfig) co_return;
    RemoteConfigService* rc = s->remoteConfig.get();
    if (!rc->HasSource()) {
        // Nothing to fetch from is a setting, not a fault.
        Log::Debug("[analytics] no remote configuration source is set; the authored advert pacing stays");
        co_return;
    }
    Log::Debug("[analytics] Fetching data...");
    bool finished = true;
    try {
        co_await Await(rc->FetchAsync(0.0));
    } catch (const std::exception&) {
        finished = false;
    }
    if (!finished) {
        Log::Error("[analytics] Retrieval hasn't finished.");
        co_return;
    }
    // A fetch that ends without throwing may still have failed, so the status is checked
    // separately before anything is activated.
    if (rc->LastFetchStatus() != RemoteFetchStatus::Success) {
        Log::Error(
            "[analytics] FetchComplete was unsuccessful\nLastFetchStatus: {} ({}); the advert pacing in "
            "force stays",
            RemoteFetchStatusName(rc->LastFetchStatus()), rc->LastFetchError());
        co_return;
    }
    // Activation is awaited before ApplyRemote reads the key.
    co_await Await(rc->ActivateAsync());
    Log::Debug("[analytics] Remote data loaded and ready for use. Last fetch time {}.",
               static_cast<long long>(rc->LastFetchTime()));
    ApplyRemote();
}

void AnalyticManager::ApplyRemote() {
    PlatformServices* s = PlatformServices::Current();
    if (!s || !s->remoteConfig) return;
    Log::Debug("[analytics] Load remote config success === assign data ");
    std::string text = s->remoteConfig->GetString(Key_ConfigTime);
    Log::Debug("[analytics] {}", text);
    std::string error;
    auto parsed = ConfigTimeParser::Parse(text, error);
    if (!parsed) {
        // The pacing in force stays.
        Log::Error("[analytics] remote Config_Time ignored: {}", error);
        return;
    }
    // Replaced only after the whole text has parsed, so a bad remote value never leaves a
    // half-changed pacing. SetTime then restarts the running timers: one at 10 seconds jumps to 90
    // if the new pacing says 90.
    config_Time = *parsed;
    if (AdManager::instance) AdManager::instance->SetTime();
}
