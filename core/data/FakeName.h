/*
 * Holds the made-up player names, each paired with a country.
 */
#pragma once
#include <vector>

#include "core/data/dataFakeName.h"

struct FakeName {
    std::vector<dataFakeName> fakeName;
};
