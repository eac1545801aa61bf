#pragma once
// One boss skill. Templates and sounds are named.
#include <string>
#include <vector>

struct SkillBossInfo {
    std::string name;
    std::string skillPrefab;
    std::string onTriggerSkillPrefab;
    std::string dangerousZonePrefab;
    float coolDown = 0;      // seconds
    float timeCast = 0;      // seconds
    float castDistance = 0;  // world units
    std::vector<std::string> AudioList;
};
