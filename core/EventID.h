#pragma once
// The events of the event bus. Never persisted.
#include <array>
#include <cstdint>
#include <string_view>

enum class EventID : int32_t {
    OnChangeMoney = 0,      // any currency changed; no parameter
    OnBuyWeight = 1,        // a weight was bought or equipped; no parameter
    OnBuyItem = 2,          // a shop item was bought or equipped; MessageBuyItem
    PlayerAttack = 3,       // reserved: nothing posts or listens
    OnUpdateMission = 4,    // a daily mission's progress changed; MessageUpdateMission
    PetSwitchShoulder = 5,  // the hero entered or left a training station; no parameter
    NpcLayerChange = 6,     // the hero entered or left a training station; no parameter
};

inline constexpr int EventIDCount = 7;

inline constexpr std::array<std::string_view, 7> EventIDNames{
    "OnChangeMoney",   "OnBuyWeight",       "OnBuyItem",     "PlayerAttack",
    "OnUpdateMission", "PetSwitchShoulder", "NpcLayerChange"};

// Empty for a value outside the enumeration.
constexpr std::string_view ToString(EventID value) {
    const auto index = static_cast<int32_t>(value);
    return index >= 0 && index < EventIDCount ? EventIDNames[index] : std::string_view{};
}
