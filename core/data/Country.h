#pragma once
// Suggested display names per country, for the profile editor.
#include <string_view>
#include <vector>

#include "core/data/DataName.h"

struct Country {
    std::vector<DataName> BR, IN, US, DE, IT, GB, TR, FR, ID, VN;

    // The list of an upper-case code ("BR" ... "VN"); nullptr for any other text.
    const std::vector<DataName>* Find(std::string_view code) const;
    std::vector<DataName>* Find(std::string_view code) {
        return const_cast<std::vector<DataName>*>(static_cast<const Country*>(this)->Find(code));
    }
};
