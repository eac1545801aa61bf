#pragma once
// One suggested display name.
#include <string>

struct DataName {
    std::string Name;
};
