/*
 * Joins pet rows and models by index into the list used at run time.
 */
#include "core/data/PetData.h"

#include "platform/runtime/Log.h"

void PetData::GetData() {
    // Clearing first keeps repeated calls from adding duplicates.
    pets.clear();
    if (!data) {
        Log::Warning("PetExcel data is not assigned!");
        return;
    }
    for (size_t i = 0; i < data->pet.size(); ++i)
        pets.push_back(PetInfo{petModels[i], data->pet[i].hpBonus});
}
