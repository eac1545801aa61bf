/*
 * Reads one of the stored scores by ranking; a value outside the three skips every case and gives
 * 0.
 */
#include "meta/leaderboard/DataRank.h"

int32_t DataRank::Score(TypeRanking type) {
    switch (type) {
        case TypeRanking::IO:
            return ScoreIO;
        case TypeRanking::BattleRoyal:
            return ScoreBattleRoyal;
        case TypeRanking::Slapking:
            return ScoreSlapking;
    }
    return 0;
}
