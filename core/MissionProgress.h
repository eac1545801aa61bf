#pragma once
// The saved progress of the daily missions. Any system counts here: counting needs neither the missions
// panel nor its controller, so progress is saved whether the mission is drawn today or not, and even
// before the controller exists.
#include <cstdint>

#include "core/TypeMission.h"

namespace MissionProgress {

// Adds counter to the saved progress of mission id and posts OnUpdateMission; an id outside the
// enumeration (from saved state or data) is logged and ignored.
void Add(int32_t counter, int32_t id);
inline void Add(int32_t counter, TypeMission mission) {
    Add(counter, ToId(mission));
}

int32_t Get(int32_t id);
void Set(int32_t id, int32_t value);

}  // namespace MissionProgress
