#pragma once
// The mission table, indexed by mission id 0..9.
#include <vector>

#include "core/data/DataTask.h"

struct DataDailyTask {
    std::vector<DataTask> data;
};
