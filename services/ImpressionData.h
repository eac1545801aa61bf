#pragma once
// One paid advert impression, as the revenue reports need it.
#include <string>

struct ImpressionData {
    std::string AdFormat;
    std::string AdUnitIdentifier;
    std::string CountryCode;
    std::string NetworkName;
    std::string Placement;
    double Revenue = 0.0;
};
