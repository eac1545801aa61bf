#pragma once
// One display name for bots, bosses and test accounts.
#include <string>

struct dataFakeName {
    std::string Country;  // lower-case country code, the name of a flag picture
    std::string Name;
};
