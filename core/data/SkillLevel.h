#pragma once
// Odds of a slap opponent's zones, in percent, in the order red, yellow, green; a row sums to 100.
#include <vector>

struct SkillLevel {
    std::vector<float> percent;
};
