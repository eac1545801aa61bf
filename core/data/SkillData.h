/*
 * Holds the hero's skills in id order, so position is identity.
 */
#pragma once
#include <vector>

#include "core/data/SkillInfo.h"

struct SkillData {
    std::vector<SkillInfo> skillInfo;
};
