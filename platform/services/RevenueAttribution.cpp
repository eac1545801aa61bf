/*
 * Records each paid impression in two places: as one line of JSON appended to a file, when a path
 * was given, and in the calls list.
 */
#include "platform/services/RevenueAttribution.h"

#include <nlohmann/json.hpp>

LocalRevenueAttribution::LocalRevenueAttribution(std::filesystem::path file) : path(std::move(file)) {}

void LocalRevenueAttribution::LogAdRevenue(AttributedRevenue r) {
    if (!path.empty()) {
        nlohmann::json params = nlohmann::json::array();
        // Pairs become [key, value] arrays, so their order and repeated keys survive.
        for (auto& [k, v] : r.parameters)
            params.push_back({k, v});
        std::ofstream out(path, std::ios::app);
        out << nlohmann::json{{"network", r.networkName},
                              {"mediation", r.mediationNetwork},
                              {"revenue", r.revenue},
                              {"currency", r.currency},
                              {"parameters", params}}
                   .dump()
            << '\n';
    }
    // Moved last, since the JSON above still reads r.
    calls.push_back(std::move(r));
}
