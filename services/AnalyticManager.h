#pragma once
// Reports play as named analytics events, keeps the advert pacing in force and refreshes it from the
// remote configuration. Failures are logged; play never waits on any of it.
#include <string>

#include "core/data/Config_Time.h"
#include "platform/runtime/Component.h"
#include "platform/services/AnalyticsSink.h"

class AnalyticManager : public Component {
public:
    static AnalyticManager* i;
    static constexpr const char* Key_ConfigTime = "Config_Time";

    std::string config_time;  // the default pacing as JSON text (authored)
    Config_Time config_Time;
    bool app = false;  // the analytics service answered that it is available

    void LogEventContent(const std::string& content);
    void LogEventAdsInter();
    void LogEventAdsReward();
    void LogEventStartGame();
    void LogEventStartLevel(int level);
    void LogEventLevelComplete(int level);
    void LogEventLevelFail(int level);
    void InitData();
    void FetchDataAsync();

    static int joingame();
    static void joingame(int value);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine FetchRoutine();
    void ApplyRemote();
    static void Send(const std::string& name, std::vector<AnalyticsParameter> parameters = {});
};
