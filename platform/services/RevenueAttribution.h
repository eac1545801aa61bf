#pragma once
// Advert revenue attribution: one call per paid impression with free-form text parameters.
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

struct AttributedRevenue {
    std::string networkName;
    std::string mediationNetwork;
    double revenue = 0.0;
    std::string currency;
    std::vector<std::pair<std::string, std::string>> parameters;
};

class RevenueAttribution {
public:
    virtual ~RevenueAttribution() = default;
    virtual void Start() {}
    virtual void LogAdRevenue(AttributedRevenue revenue) = 0;
};

// Appends one JSON object per call to a file in the save folder; keeps the calls in memory for tests.
class LocalRevenueAttribution : public RevenueAttribution {
public:
    explicit LocalRevenueAttribution(std::filesystem::path file = {});
    void LogAdRevenue(AttributedRevenue revenue) override;
    std::vector<AttributedRevenue> calls;

private:
    std::filesystem::path path;
};
