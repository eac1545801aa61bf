#pragma once
// The authored pet rows, indexed by pet id (the shop's Pets item ids).
#include <vector>

struct PetExcel {
    struct PetRow {
        float hpBonus = 0;  // fraction of the hero's base hit points (0.1 = +10%)
    };
    std::vector<PetRow> pet;
};
