#pragma once
// One body set: an item's id is its index in its list.
#include <vector>

#include "core/data/BodyPartModel.h"

struct BodyData {
    std::vector<BodyPartModel> hair;
    std::vector<BodyPartModel> shirt;
    std::vector<BodyPartModel> hands;
    std::vector<BodyPartModel> pants;
    std::vector<BodyPartModel> shoes;
};
