#pragma once
// One of the hero's skills (a skill id is its row index); the row named "Dash" describes the dash.
// Templates are named; an empty name means none.
#include <string>

struct SkillInfo {
    std::string name;
    std::string skillPrefab;      // effect template used in fights
    std::string skillShopPrefab;  // effect template of the shop preview
    double manaCost = 0;
    float coolDown = 0;  // seconds
    float timeCast = 0;  // seconds
};
