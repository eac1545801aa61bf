#include "core/MissionProgress.h"

#include "core/EventDispatcher.h"
#include "core/MessageUpdateMission.h"
#include "core/PrefInt.h"
#include "core/SavedKeys.h"
#include "platform/runtime/Log.h"

namespace MissionProgress {

void Add(int32_t counter, int32_t id) {
    if (!IsMissionId(id)) {
        Log::Error("[missions] progress for unknown mission id {} ignored", id);
        return;
    }
    Set(id, Get(id) + counter);
    // Rows listen on the bus of their world; with no bus nobody is listening.
    if (Observer::EventDispatcher::HasInstance())
        Observer::EventDispatcher::Instance().PostEvent(EventID::OnUpdateMission, MessageUpdateMission{id});
}

int32_t Get(int32_t id) {
    return PrefInt(SavedKeys::CurrentProgressTask(id)).Get();
}

void Set(int32_t id, int32_t value) {
    PrefInt(SavedKeys::CurrentProgressTask(id)).Set(value);
}

}  // namespace MissionProgress
