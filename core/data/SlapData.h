#pragma once
// The slap duel's authored numbers.
#include <cstdint>
#include <vector>

#include "core/data/SkillLevel.h"

struct SlapData {
    std::vector<int32_t> levelEnemy;      // the ladder: opponent strength level per rung
    std::vector<SkillLevel> skillLevels;  // odds rows
    int32_t enemySkillLevel = 0;          // the opponent fighter's row in skillLevels
};
