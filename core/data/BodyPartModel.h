#pragma once
// A part model (hair style, shirt, hands, trousers, shoes, pet): what the model builder makes a mesh of.
#include <string>
#include <vector>

#include "core/data/BodyShape.h"

struct BodyPartModel {
    std::string name;
    std::vector<BodyShape> shapes;
};
