#pragma once
// One boss of the ladder, by boss id.
#include <cstdint>
#include <string>

struct LevelBoss {
    std::string nameBoss;
    int32_t level = 1;  // stat level: lesson levels level - 1
    double moneyReward = 0;
    double expReward = 0;
    int32_t idSkill = 1;  // which boss skill (1..5) the boss template of this id carries
};
