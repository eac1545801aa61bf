#pragma once
// Parameter of EventID::OnUpdateMission.
#include <cstdint>

struct MessageUpdateMission {
    int32_t idMission = 0;  // the daily mission whose progress changed, 0 to 9
};
