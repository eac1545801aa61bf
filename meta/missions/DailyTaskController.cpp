/*
 * Chooses and keeps the day's missions, one per panel row, with play time in the first row of a
 * fresh draw. Start compares the saved day with the clock: on a match it loads the saved ids and
 * repairs bad ones, otherwise it clears all progress and draws a new set. Both paths end by
 * refreshing the panel. Progress itself is held by MissionProgress, while the chosen ids and taken
 * flags are saved here.
 */
#include "meta/missions/DailyTaskController.h"

#include <algorithm>
#include <string>

#include "core/GameClock.h"
#include "core/MissionProgress.h"
#include "core/PrefInt.h"
#include "core/SavedKeys.h"
#include "core/data/DataController.h"
#include "meta/missions/DailyTaskPopUp.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

DailyTaskController* DailyTaskController::i = nullptr;

namespace {
// The pool a day's missions are drawn from: every id but the play-time mission.
std::vector<int32_t> DrawablePool() {
    std::vector<int32_t> pool;
    for (int32_t id = 0; id < TypeMissionCount; ++id)
        if (id != ToId(TypeMission::PlayTime)) pool.push_back(id);
    return pool;
}

bool InTable(int32_t id) {
    // The tables are touched only after TablesLoaded confirms them; until then no id counts as
    // present.
    return IsMissionId(id) && DataController::TablesLoaded() &&
           static_cast<size_t>(id) < DataController::Tables().dataDailyTask.data.size();
}
}  // namespace

void DailyTaskController::UpdateDailyTaskProgress(int32_t counter, int32_t id) {
    MissionProgress::Add(counter, id);
}
void DailyTaskController::UpdateDailyTaskProgress(int32_t counter, TypeMission mission) {
    MissionProgress::Add(counter, mission);
}

int32_t DailyTaskController::Progress(int32_t id) {
    return MissionProgress::Get(id);
}
void DailyTaskController::SetProgress(int32_t id, int32_t value) {
    MissionProgress::Set(id, value);
}
bool DailyTaskController::IsTaken(int32_t id) {
    return PrefInt(SavedKeys::IsTakenTask(id)).Get() == 1;
}
void DailyTaskController::SetTaken(int32_t id, bool taken) {
    PrefInt(SavedKeys::IsTakenTask(id)).Set(taken ? 1 : 0);
}

int32_t DailyTaskController::RowCount() const {
    const size_t rows = dailyTaskPopUp ? dailyTaskPopUp->taskList.size() : 0;
    // Never below 1, so without a pop-up the list still has its play-time row and the draw loop
    // simply does not run.
    return std::max<int32_t>(1, static_cast<int32_t>(rows));
}

void DailyTaskController::Awake() {
    if (i && i != this) {
        // Start tests this flag, so a second controller that is still started before its
        // destruction does not load or redraw the day's missions.
        duplicate = true;
        world()->Destroy(gameObject());
        return;
    }
    i = this;
}

void DailyTaskController::Start() {
    if (duplicate) return;
    if (PrefInt(SavedKeys::TimeSelectedTodayTask).Get() == GameClock::Now().day) {
        SelectedTodayTask = true;
        LoadTodayTasks();
        RefreshPanel();
    } else {
        GetNewDailyTask();
    }
}

void DailyTaskController::OnDestroy() {
    if (i == this) i = nullptr;
}

void DailyTaskController::GetNewDailyTask() {
    PrefInt(SavedKeys::TimeSelectedTodayTask).Set(GameClock::Now().day);
    // Clears every mission id, not just yesterday's rows, so a mission drawn today cannot begin
    // with old progress or an old taken mark.
    ResetAllProgress();
    allTasks = DrawablePool();
    SelectDailyMissions();
}

void DailyTaskController::ResetAllProgress() {
    for (int32_t id = 0; id < TypeMissionCount; ++id) {
        SetTaken(id, false);
        SetProgress(id, 0);
    }
}

void DailyTaskController::SelectDailyMissions() {
    dailyTasks = {ToId(TypeMission::PlayTime)};
    tempMissions = allTasks;
    Random& random = world()->random;
    // Row 0 is already play time, so 4 rows need 3 draws. A pool that runs out early leaves a
    // shorter list.
    for (int32_t row = 1; row < RowCount() && !tempMissions.empty(); ++row) {
        const int index = random.Range(0, static_cast<int>(tempMissions.size()));
        dailyTasks.push_back(tempMissions[index]);
        // Removing the drawn id prevents a repeat within the day; play time cannot come up either,
        // as DrawablePool leaves it out.
        tempMissions.erase(tempMissions.begin() + index);
    }
    // Saved keys count from 1 while the list counts from 0: dailyTasks[0] goes under key 1,
    // matching the loop in LoadTodayTasks.
    for (size_t k = 0; k < dailyTasks.size(); ++k)
        PrefInt(SavedKeys::CurrentIdDailyTask(static_cast<int32_t>(k) + 1)).Set(dailyTasks[k]);
    RefreshPanel();
}

void DailyTaskController::LoadTodayTasks() {
    dailyTasks.clear();
    for (int32_t k = 1; k <= RowCount(); ++k)
        dailyTasks.push_back(PrefInt(SavedKeys::CurrentIdDailyTask(k)).Get());
    // A damaged save must not leave a row without a mission, nor show one mission twice.
    for (size_t k = 0; k < dailyTasks.size(); ++k) {
        const int32_t id = dailyTasks[k];
        // Looks only at earlier rows, so the first holder keeps its mission: with saved ids 4, 7,
        // 7 the third row is the repeated one and the second stays.
        const bool repeated =
            std::find(dailyTasks.begin(), dailyTasks.begin() + k, id) != dailyTasks.begin() + k;
        if (InTable(id) && !repeated) continue;
        const std::string key = SavedKeys::CurrentIdDailyTask(static_cast<int32_t>(k) + 1);
        int32_t replacement = -1;
        for (int32_t candidate : DrawablePool()) {
            // The candidate must be absent from the whole list, later rows included, or the repair
            // could itself create a repeat. The lowest free id wins, so no random draw is used.
            if (InTable(candidate) &&
                std::find(dailyTasks.begin(), dailyTasks.end(), candidate) == dailyTasks.end()) {
                replacement = candidate;
                break;
            }
        }
        if (replacement >= 0)
            Log::Error("[missions] saved key \"{}\" holds {} mission id {}; showing mission {}", key,
                       repeated ? "repeated" : "unknown", id, replacement);
        else
            Log::Error("[missions] saved key \"{}\" holds {} mission id {}; row left empty", key,
                       repeated ? "repeated" : "unknown", id);
        if (replacement < 0) {
            // Cutting the list here keeps it free of gaps: rows from k on are dropped from memory,
            // and their saved keys are left unchanged.
            dailyTasks.resize(k);
            break;
        }
        dailyTasks[k] = replacement;
        // Saved so that the next start on the same day loads this mission without repairing the
        // row again.
        PrefInt(key).Set(replacement);
    }
}

void DailyTaskController::RefreshPanel() {
    if (dailyTaskPopUp) dailyTaskPopUp->CheckDailyTask();
}
