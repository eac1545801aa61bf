/*
 * Splits each weight row into one entry per kind, so index r is the same weight in all three
 * lists.
 */
#include "core/data/WeightData.h"

void WeightData::GetData() {
    // Emptied first, so a repeated call does not append duplicates.
    Arms.clear();
    Magic.clear();
    Body.clear();
    for (size_t r = 0; r < data.Weight.size(); ++r) {
        const WeightExcel::WeightRow& row = data.Weight[r];
        Arms.push_back(WeightInfo{ic_Arms[r], row.Arms, row.Bonus});
        Magic.push_back(WeightInfo{ic_Magic[r], row.Magic, row.Bonus});
        Body.push_back(WeightInfo{ic_Body[r], row.Body, row.Bonus});
    }
}
