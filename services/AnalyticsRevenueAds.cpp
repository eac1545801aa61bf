/*
 * Reports one paid impression as two analytics events and one attribution record, skipping
 * whichever service is absent. SendEvent forwards straight to SendEventRealtime, so calling both
 * for the same impression would report it twice.
 */
#include "services/AnalyticsRevenueAds.h"

#include "platform/services/PlatformServices.h"

void AnalyticsRevenueAds::SendEvent(const ImpressionData& data) {
    SendEventRealtime(data);
}

void AnalyticsRevenueAds::SendEventRealtime(const ImpressionData& data) {
    PlatformServices* s = PlatformServices::Current();
    if (!s) return;
    if (s->analytics) {
        // This event carries the placement and country code, which the second one lacks. The
        // platform text also differs in case between the two, which matters to filters that
        // compare it exactly.
        s->analytics->LogEvent("ad_impression_rocket", {{"ad_platform", std::string("applovin")},
                                                        {"ad_source", data.NetworkName},
                                                        {"ad_unit_name", data.AdUnitIdentifier},
                                                        {"currency", std::string("USD")},
                                                        {"value", data.Revenue},
                                                        {"placement", data.Placement},
                                                        {"country_code", data.CountryCode},
                                                        {"ad_format", data.AdFormat}});
        // Both events carry the same revenue, so a total taken over both names counts it twice: an
        // impression worth 0.01 adds 0.02.
        s->analytics->LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                                 {"ad_source", data.NetworkName},
                                                 {"ad_unit_name", data.AdUnitIdentifier},
                                                 {"ad_format", data.AdFormat},
                                                 {"value", data.Revenue},
                                                 {"currency", std::string("USD")}});
    }
    if (s->attribution) {
        AttributedRevenue r;
        r.networkName = data.NetworkName;
        r.mediationNetwork = s->mediation ? s->mediation->NetworkTypeName() : "";
        // Attribution totals therefore follow the number of impressions and not their worth: 100
        // of them add up to 2.6 USD.
        r.revenue = 0.026;  // a fixed figure, not the impression's revenue
        r.currency = "USD";
        r.parameters = {{"country", data.CountryCode},
                        {"ad_unit", data.AdUnitIdentifier},
                        {"ad_type", data.AdFormat},
                        {"placement", data.Placement},
                        {"custom", "foo"},
                        {"custom_2", "bar"},
                        {"af_quantity", "1"}};
        s->attribution->LogAdRevenue(std::move(r));
    }
}
