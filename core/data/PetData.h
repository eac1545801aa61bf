#pragma once
// The pet table: authored rows, their models, and the built list the game reads.
#include <optional>
#include <vector>

#include "core/data/BodyPartModel.h"
#include "core/data/PetExcel.h"
#include "core/data/PetInfo.h"

struct PetData {
    std::optional<PetExcel> data;          // empty when no rows were assigned
    std::vector<BodyPartModel> petModels;  // parallel to the rows
    std::vector<PetInfo> pets;

    // Rebuilds pets from data and petModels. Without data it logs "PetExcel data is not assigned!" and
    // leaves the table empty.
    void GetData();
};
