#pragma once
// The player's three ranking scores, counted on the device and pushed to the online rankings.
#include <cstdint>

#include "core/PrefInt.h"
#include "core/SavedKeys.h"
#include "core/TypeRanking.h"

class DataRank {
public:
    static inline const PrefInt ScoreIO{SavedKeys::ScoreIO};
    static inline const PrefInt ScoreBattleRoyal{SavedKeys::ScoreBattleRoyal};
    static inline const PrefInt ScoreSlapking{SavedKeys::ScoreSlapking};

    // The score of a ranking; 0 for a value outside the three.
    static int32_t Score(TypeRanking type);
};
