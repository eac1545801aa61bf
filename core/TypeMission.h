#pragma once
// The daily mission kinds. The ids are fixed: the mission table's rows, the saved progress and claim keys
// and the missions drawn for the day are all indexed by them.
#include <cstdint>

#include "core/TypeTrainZone.h"

enum class TypeMission : int32_t {
    TrainMagic = 0,    // one training beat at a Magic station
    TrainArms = 1,     // one training beat at an Arms station
    TrainBody = 2,     // one training beat at a Body station
    Kill = 3,          // the hero kills an enemy, in any mode
    StartBoss = 4,     // a boss fight started from its entry panel
    StartSlap = 5,     // a slap duel started from its entry panel
    RoyalePodium = 6,  // a battle royale ended with the hero ranked 1, 2 or 3
    PunchMachine = 7,  // the punching machine struck
    StartRoyale = 8,   // a battle royale started from its entry panel
    PlayTime = 9,      // one second of play; always the day's first row, never drawn
};

inline constexpr int32_t TypeMissionCount = 10;

constexpr int32_t ToId(TypeMission mission) {
    return static_cast<int32_t>(mission);
}

constexpr bool IsMissionId(int32_t id) {
    return id >= 0 && id < TypeMissionCount;
}

// The mission one training beat of that kind counts.
constexpr TypeMission TrainingMission(TypeTrainZone kind) {
    switch (kind) {
        case TypeTrainZone::Magic:
            return TypeMission::TrainMagic;
        case TypeTrainZone::Body:
            return TypeMission::TrainBody;
        case TypeTrainZone::Arms:
            break;
    }
    return TypeMission::TrainArms;
}
