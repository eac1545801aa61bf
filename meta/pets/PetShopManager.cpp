/*
 * Keeps at most one preview model on the stage, replacing it on each TestPet call. The equipped id
 * is only read here, so previewing a pet does not equip it.
 */
#include "meta/pets/PetShopManager.h"

#include <algorithm>

#include "core/PrefInt.h"
#include "core/SavedKeys.h"
#include "core/data/DataController.h"
#include "meta/pets/PetManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/World.h"

void PetShopManager::OnEnable() {
    const int count = DataController::i ? static_cast<int>(DataController::i->pet.pets.size()) : 0;
    if (count == 0) return;
    const int stored = PrefInt(SavedKeys::CurrentIdPet, SavedKeys::CurrentIdPetDefault).Get();
    // With five pets, a stored -1 shows pet 0 and a stored 9 shows pet 4.
    TestPet(std::clamp(stored, 0, count - 1));
}

void PetShopManager::TestPet(int id) {
    const int count = DataController::i ? static_cast<int>(DataController::i->pet.pets.size()) : 0;
    const bool exists = id >= 0 && id < count;
    // Cleared before the id is judged, so an unknown id leaves an empty stage.
    if (GameObject* shown = pet.get()) world()->Destroy(shown);
    pet = nullptr;
    shownId = -1;
    if (!exists) return;
    petInfo = *DataController::i->GetPetInfoById(id);
    pet = PetManager::PetModel()(*world(), id, transform());
    if (pet) shownId = id;
}
