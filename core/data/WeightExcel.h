#pragma once
// The authored weight rows, one per weight id.
#include <vector>

struct WeightExcel {
    struct WeightRow {
        float Bonus = 1;  // income multiplier, shared by the three kinds
        double Arms = 0;  // price at each kind of station
        double Magic = 0;
        double Body = 0;
    };
    std::vector<WeightRow> Weight;
};
