/*
 * Reads the three saved lesson levels, holds each inside its table and averages them. Saved picks
 * whichever tables are available and passes their row counts to CheckedLevel; Mean works on the
 * levels it is given.
 */
#include "core/LessonLevels.h"

#include <algorithm>
#include <cmath>

#include "core/PrefInt.h"
#include "core/SavedKeys.h"
#include "core/data/DataController.h"
#include "platform/runtime/Log.h"

namespace {

// Clamps a saved lesson level into its table; rows == 0 (no tables) only refuses negatives.
int32_t CheckedLevel(const PrefInt& saved, size_t rows) {
    const int32_t level = saved.Get();
    const int32_t top = rows > 0 ? static_cast<int32_t>(rows) - 1 : level;
    if (level >= 0 && level <= top) return level;
    // With 10 rows, a saved 12 gives top 9 and returns 9. With no rows and a saved -2, top is -2
    // as well, and the inner max lifts it to 0 so that clamp gets valid bounds. The stored value
    // itself is not rewritten.
    const int32_t fixed = std::clamp(level, 0, std::max(top, 0));
    Log::Error("[stats] saved \"{}\" is {}, outside the lesson table 0..{}; using {}", saved.Key(), level,
               top, fixed);
    return fixed;
}

}  // namespace

namespace LessonLevels {

Attribute Saved() {
    const ExcelLevel* tables = nullptr;
    if (DataController::i)
        tables = &DataController::i->dataLevel;
    else if (DataController::TablesLoaded())
        tables = &DataController::Tables().dataLevel;
    const PrefInt arms(SavedKeys::PlayerLevelArms, 0);
    const PrefInt magic(SavedKeys::PlayerLevelMagic, 0);
    const PrefInt body(SavedKeys::PlayerLevelBody, 0);
    Attribute levels;
    levels.levelArms = CheckedLevel(arms, tables ? tables->Arms.size() : 0);
    levels.levelMagic = CheckedLevel(magic, tables ? tables->Magic.size() : 0);
    levels.levelBody = CheckedLevel(body, tables ? tables->Body.size() : 0);
    return levels;
}

int Mean(const Attribute& levels) {
    const float sum = static_cast<float>(levels.levelArms) + static_cast<float>(levels.levelMagic) +
                      static_cast<float>(levels.levelBody);
    // Rounds down: levels 3, 4 and 4 sum to 11 and give 3.
    return static_cast<int>(std::floor(sum / 3.0f));
}

}  // namespace LessonLevels
