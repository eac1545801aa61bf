#pragma once
// The saved weights of a station kind: which are owned, which is equipped (the panel's mark) and which is
// shown at the stations and multiplies their income. Weight 0 is owned from the start; the others are
// bought in order. Saved ids that point outside the weight table or at a weight not owned are logged,
// replaced by the nearest sound id (the highest owned weight below) and saved again; nothing else of the
// player's changes.
#include <string>

#include "core/TypeTrainZone.h"

namespace TrainingWeights {

// Rows of the kind's weight table; 0 without tables.
int Count(TypeTrainZone kind);
bool IsUnlocked(TypeTrainZone kind, int id);
void Unlock(TypeTrainZone kind, int id);

// "isUsingWeight" + kind.
int Equipped(TypeTrainZone kind);
void Equip(TypeTrainZone kind, int id);
// "currentLevelWeight" + kind.
int Shown(TypeTrainZone kind);
void Show(TypeTrainZone kind, int id);

// The nearest sound weight id to `id` (inside the table, owned); `id` when it is sound or when there is
// no weight table to judge by.
int Sound(TypeTrainZone kind, int id);

}  // namespace TrainingWeights
