#pragma once
// Weight rows plus the per-kind tables built from them at start.
#include <string>
#include <vector>

#include "core/data/WeightExcel.h"
#include "core/data/WeightInfo.h"

struct WeightData {
    WeightExcel data;
    std::vector<std::string> ic_Arms;  // picture names per kind, one per row
    std::vector<std::string> ic_Magic;
    std::vector<std::string> ic_Body;
    std::vector<WeightInfo> Arms;
    std::vector<WeightInfo> Magic;
    std::vector<WeightInfo> Body;

    // Rebuilds Arms, Magic and Body from data: one entry per row, same multiplier, the kind's price and
    // picture. The picture lists must be at least as long as the rows (the loader checks it).
    void GetData();
};
