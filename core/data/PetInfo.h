#pragma once
// One pet of the built table.
#include "core/data/BodyPartModel.h"

struct PetInfo {
    BodyPartModel model;
    float hpBonus = 0;
};
