#include "progression/TrainingWeights.h"

#include <algorithm>

#include "core/PrefInt.h"
#include "core/SavedKeys.h"
#include "core/data/DataController.h"
#include "platform/runtime/Log.h"

namespace TrainingWeights {

namespace {
// Reads a saved id and, when it is not sound, logs it and saves the sound one in its place.
int ReadSound(TypeTrainZone kind, const std::string& key) {
    const PrefInt saved(key, 0);
    const int stored = saved.Get();
    const int sound = Sound(kind, stored);
    if (sound != stored) {
        Log::Error(
            "[training] saved \"{}\" is {}, not an owned weight of the {} weight table ({} rows); using {}",
            key, stored, ToString(kind), Count(kind), sound);
        saved.Set(sound);
    }
    return sound;
}
}  // namespace

int Count(TypeTrainZone kind) {
    return DataController::i ? DataController::i->GetTotalWeight(kind) : 0;
}

bool IsUnlocked(TypeTrainZone kind, int id) {
    return id == 0 || PrefInt(SavedKeys::IsUnlockedWeight(kind, id), 0).Get() == 1;
}

void Unlock(TypeTrainZone kind, int id) {
    PrefInt(SavedKeys::IsUnlockedWeight(kind, id), 0).Set(1);
}

int Equipped(TypeTrainZone kind) {
    return ReadSound(kind, SavedKeys::IsUsingWeight(kind));
}

void Equip(TypeTrainZone kind, int id) {
    PrefInt(SavedKeys::IsUsingWeight(kind), 0).Set(id);
}

int Shown(TypeTrainZone kind) {
    return ReadSound(kind, SavedKeys::CurrentLevelWeight(kind));
}

void Show(TypeTrainZone kind, int id) {
    PrefInt(SavedKeys::CurrentLevelWeight(kind), 0).Set(id);
}

int Sound(TypeTrainZone kind, int id) {
    const int rows = Count(kind);
    // Without a table nothing can be judged, and the saved id is kept.
    if (rows <= 0) return id;
    int sound = std::clamp(id, 0, rows - 1);
    while (sound > 0 && !IsUnlocked(kind, sound))
        --sound;
    return sound;
}

}  // namespace TrainingWeights
