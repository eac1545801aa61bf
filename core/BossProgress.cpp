/*
 * Reads and raises the saved boss progress, holding it within the rows of the loaded boss table.
 */
#include "core/BossProgress.h"

#include <algorithm>

#include "core/PrefInt.h"
#include "core/SavedKeys.h"
#include "core/data/DataController.h"
#include "platform/runtime/Log.h"

namespace BossProgress {

namespace {
int Bosses() {
    return DataController::TablesLoaded() ? static_cast<int>(DataController::Tables().levelBosses.size()) : 0;
}
}  // namespace

int Available() {
    static int lastLogged = 0;
    const int saved = PrefInt(SavedKeys::AvailbleBoss, 0).Get();
    const int clamped = std::clamp(saved, 0, std::max(Bosses(), 0));
    if (clamped != saved && saved != lastLogged) {
        Log::Warning("[boss] saved availbleBoss {} is outside the boss ladder (0 to {}); read as {}", saved,
                     Bosses(), clamped);
        lastLogged = saved;
    }
    return clamped;
}

void Beaten(int id) {
    // With 5 rows, beating id 4 gives 5, and id 5 still gives 5. While the tables are not loaded
    // the limit is 0, so nothing is saved.
    const int reached = std::clamp(id + 1, 0, std::max(Bosses(), 0));
    if (reached > Available()) PrefInt(SavedKeys::AvailbleBoss, 0).Set(reached);
}

}  // namespace BossProgress
