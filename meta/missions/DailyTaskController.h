#pragma once
// The day's missions: drawn once per calendar day (by day of the month on the local clock, stamped under
// "timeSelectedTodayTask"), or again after a rewarded reset. Row 1 is always the play-time mission; the
// other rows are distinct ids drawn from the rest. Progress and claims are saved per mission id.
#include <cstdint>
#include <vector>

#include "core/TypeMission.h"
#include "platform/runtime/Component.h"

class DailyTaskPopUp;

class DailyTaskController : public Component {
public:
    static DailyTaskController* i;

    DailyTaskPopUp* dailyTaskPopUp = nullptr;
    std::vector<int32_t> allTasks;
    std::vector<int32_t> dailyTasks;
    bool SelectedTodayTask = false;
    std::vector<int32_t> tempMissions;

    // Adds `counter` to the saved progress of mission `id` (drawn today or not) and posts OnUpdateMission.
    // Static so that callers need no instance: the progress is saved even before the controller exists.
    // Systems below the missions count through MissionProgress::Add, which this is.
    static void UpdateDailyTaskProgress(int32_t counter, int32_t id);
    static void UpdateDailyTaskProgress(int32_t counter, TypeMission mission);

    // A new day: stamps today, clears every mission's progress and claim, draws, refreshes the panel.
    void GetNewDailyTask();
    void SelectDailyMissions();
    void ResetAllProgress();

    // Rows the panel shows; at least one (the play-time row).
    int32_t RowCount() const;

    // Saved state of one mission id.
    static int32_t Progress(int32_t id);
    static void SetProgress(int32_t id, int32_t value);
    static bool IsTaken(int32_t id);
    static void SetTaken(int32_t id, bool taken);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Today's ids read back from the save; an id outside the table is replaced by an unused drawable one.
    void LoadTodayTasks();
    void RefreshPanel();
    bool duplicate = false;
};
