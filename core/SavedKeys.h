#pragma once
// Every key of the saved state, in one place so that no two owners collide. Plain keys are constants;
// composed keys are built here from a prefix and an enumeration name and/or a decimal id, joined without
// separators ("isUnlockedWeight" + "Arms" + "2"). Owners wrap these keys in PrefInt, PrefFloat, PrefBool,
// PrefString and PrefDouble properties; nothing is cached, no key is ever deleted.
//
// Defaults: every int and float key reads 0 and every text key reads empty when never written, except the
// ones with a ...Default constant below and the ones whose default is authored ("money", "gems", "shards":
// the game manager's start amounts; "music", "sfx": the settings record's volumes).
#include <cstdint>
#include <string>
#include <string_view>

#include "core/TypeItem.h"
#include "core/TypeRanking.h"
#include "core/TypeTrainZone.h"

namespace SavedKeys {

// Game manager and currencies. Money and gems are doubles stored as their decimal text.
inline constexpr std::string_view Money = "money";
inline constexpr std::string_view Gems = "gems";
inline constexpr std::string_view Shards = "shards";
inline constexpr std::string_view LastDayPlayed = "lastDayPlayed";
inline constexpr int32_t LastDayPlayedDefault = -1;
inline constexpr std::string_view TimePlayedInADay = "timePlayedInADay";

// Last-seen moment of the game's clock, written every second while playing; 0 or less means never.
inline constexpr std::string_view Timeout = "timeout";

// Player stats and levels. Experience is a double stored as its decimal text.
inline constexpr std::string_view ExpCurrent = "expCurrent";
inline constexpr std::string_view ExpCurrentDefault = "0";
inline constexpr std::string_view LevelCurrent = "levelCurrent";
inline constexpr std::string_view PlayerLevelArms = "playerLevelArms";
inline constexpr std::string_view PlayerLevelMagic = "playerLevelMagic";
inline constexpr std::string_view PlayerLevelBody = "playerLevelBody";

// Training stations: keyed by station kind alone, so every station of a kind shares them.
inline constexpr std::string_view CurrentLevelWeightPrefix = "currentLevelWeight";
inline constexpr std::string_view IsUsingWeightPrefix = "isUsingWeight";
inline constexpr std::string_view IsUnlockedWeightPrefix = "isUnlockedWeight";
inline constexpr std::string_view TimeInVipZoneRemainingPrefix = "timeInVipZoneRemaining";

// Body parts and hands.
inline constexpr std::string_view PlayerIdHands = "playerIdHands";
inline constexpr std::string_view PlayerIdHair = "playerIdHair";
inline constexpr std::string_view PlayerIdShirt = "playerIdShirt";
inline constexpr std::string_view PlayerIdPants = "playerIdPants";
inline constexpr std::string_view PlayerIdShoes = "playerIdShoes";

// Player combat.
inline constexpr std::string_view CurrentIdSkill = "currentIdSkill";
inline constexpr int32_t CurrentIdSkillDefault = 1;

// Arenas and attractions. The two cooldowns are floats in seconds, written every frame while they run.
inline constexpr std::string_view CurrentLevelBattleRoyale = "CurrentLevelBattleRoyale";
inline constexpr std::string_view AvailbleBoss = "availbleBoss";
inline constexpr std::string_view LevelCurrentSlap = "levelCurrentSlap";
inline constexpr std::string_view TimedelayPunchBoxingMachine = "timedelayPunchBoxingMachine";
inline constexpr std::string_view TimedelayLuckySpin = "timedelayLuckySpin";
inline constexpr std::string_view FirstTimeSpin = "firstTimeSpin";

// Shop.
inline constexpr std::string_view IsUnlockedItemShopPrefix = "isUnlockedItemShop";
inline constexpr std::string_view IsUsingItemShopPrefix = "isUsingItemShop";

// Pets; -1 means no pet follows.
inline constexpr std::string_view CurrentIdPet = "currentIdPet";
inline constexpr int32_t CurrentIdPetDefault = -1;

// Daily missions.
inline constexpr std::string_view TimeSelectedTodayTask = "timeSelectedTodayTask";
inline constexpr std::string_view CurrentIdDailyTaskPrefix = "currentIdDailyTask";
inline constexpr std::string_view CurrentProgressTaskPrefix = "currentProgressTask";
inline constexpr std::string_view IsTakenTaskPrefix = "isTakenTask";

// Tutorial: the one boolean that starts true.
inline constexpr std::string_view IsTutorial = "isTutorial";
inline constexpr bool IsTutorialDefault = true;
inline constexpr std::string_view CurrentStateTutorial = "currentStateTutorial";

// Leaderboard client and screens. The scores are "Score" + the ranking's name.
inline constexpr std::string_view ScorePrefix = "Score";
inline constexpr std::string_view ScoreIO = "ScoreIO";
inline constexpr std::string_view ScoreBattleRoyal = "ScoreBattleRoyal";
inline constexpr std::string_view ScoreSlapking = "ScoreSlapking";
inline constexpr std::string_view LeaderBoardCustomName = "leaderBoard_customName";
inline constexpr std::string_view LeaderBoardCurrentRegion = "leaderBoard_currentRegion";
inline constexpr std::string_view FirstOpen = "FirstOpen";
inline constexpr std::string_view BoardChecking = "boardChecking";
inline constexpr std::string_view ChangedInfo = "changedInfo";

// Analytics: game starts counted so far.
inline constexpr std::string_view Joingame = "joingame";

// Audio volumes, 0 when muted.
inline constexpr std::string_view Music = "music";
inline constexpr std::string_view Sfx = "sfx";

// Composition. A value outside its enumeration is written as its decimal number, so a bad value still
// gets a key of its own instead of colliding with the bare prefix.
std::string Compose(std::string_view prefix, TypeTrainZone zone);
std::string Compose(std::string_view prefix, TypeTrainZone zone, int32_t id);
std::string Compose(std::string_view prefix, TypeItem type);
std::string Compose(std::string_view prefix, TypeItem type, int32_t id);
std::string Compose(std::string_view prefix, TypeRanking ranking);
std::string Compose(std::string_view prefix, int32_t id);

inline std::string CurrentLevelWeight(TypeTrainZone zone) {
    return Compose(CurrentLevelWeightPrefix, zone);
}
inline std::string IsUsingWeight(TypeTrainZone zone) {
    return Compose(IsUsingWeightPrefix, zone);
}
inline std::string IsUnlockedWeight(TypeTrainZone zone, int32_t id) {
    return Compose(IsUnlockedWeightPrefix, zone, id);
}
inline std::string TimeInVipZoneRemaining(TypeTrainZone zone) {
    return Compose(TimeInVipZoneRemainingPrefix, zone);
}
inline std::string IsUnlockedItemShop(TypeItem type, int32_t id) {
    return Compose(IsUnlockedItemShopPrefix, type, id);
}
inline std::string IsUsingItemShop(TypeItem type) {
    return Compose(IsUsingItemShopPrefix, type);
}
// Nothing equipped reads as no pet, skill 1, and item 0 of every other kind.
constexpr int32_t IsUsingItemShopDefault(TypeItem type) {
    return type == TypeItem::Pets ? -1 : type == TypeItem::Skills ? 1 : 0;
}
inline std::string CurrentIdDailyTask(int32_t row) {
    return Compose(CurrentIdDailyTaskPrefix, row);
}
inline std::string CurrentProgressTask(int32_t id) {
    return Compose(CurrentProgressTaskPrefix, id);
}
inline std::string IsTakenTask(int32_t id) {
    return Compose(IsTakenTaskPrefix, id);
}
inline std::string Score(TypeRanking ranking) {
    return Compose(ScorePrefix, ranking);
}

}  // namespace SavedKeys
