#pragma once
// One weight of one kind of station; its id is its row index.
#include <string>

struct WeightInfo {
    std::string ic_weight;  // picture name
    double price = 0;       // money
    float bonusMoney = 1;   // multiplier on training income
};
