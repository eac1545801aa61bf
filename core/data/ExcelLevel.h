#pragma once
// Hero levels and the three lesson tables. The lesson tables have one length; the length of Arms bounds
// every kind's lesson level and the equal levels of bots and bosses.
#include <vector>

#include "core/data/LessonData.h"
#include "core/data/LevelData.h"

struct ExcelLevel {
    std::vector<LevelData> Level;
    std::vector<LessonData> Arms;
    std::vector<LessonData> Magic;
    std::vector<LessonData> Body;
};
