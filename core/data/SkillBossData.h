#pragma once
// Boss skill ids start at 1: id k is row k - 1.
#include <vector>

#include "core/data/SkillBossInfo.h"

struct SkillBossData {
    std::vector<SkillBossInfo> skillInfo;
};
