#pragma once
// Turns a paid advert impression into revenue events for analytics and the attribution service.
#include "services/ImpressionData.h"

class AnalyticsRevenueAds {
public:
    static void SendEvent(const ImpressionData& data);
    static void SendEventRealtime(const ImpressionData& data);
};
