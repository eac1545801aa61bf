#pragma once
// One daily mission kind; every "#" in content stands for the goal.
#include <string>

#include "core/TypeRewardMisson.h"

struct DataTask {
    std::string name;
    std::string ic_task;  // picture name
    std::string content;
    float goal = 0;  // for mission 9: seconds
    TypeRewardMisson type = TypeRewardMisson::gem;
    float reward = 0;
};
