/*
 * Pins the exact text of the keys that values are saved under, and the item id each tested shop
 * kind falls back to. The text matters because a value saved under one spelling isn't found under
 * another.
 */
#include <gtest/gtest.h>

#include "core/SavedKeys.h"

namespace {

TEST(SavedKeys, ComposedKeysJoinPrefixNameAndIdWithoutSeparators) {
    using namespace SavedKeys;
    // The first of each pair is a std::string, so the comparison with the literal goes by
    // characters and not by pointers.
    const std::pair<std::string, const char*> cases[] = {
        {IsUnlockedWeight(TypeTrainZone::Arms, 2), "isUnlockedWeightArms2"},
        {IsUnlockedWeight(TypeTrainZone::Body, 10), "isUnlockedWeightBody10"},
        {CurrentLevelWeight(TypeTrainZone::Magic), "currentLevelWeightMagic"},
        {IsUsingWeight(TypeTrainZone::Arms), "isUsingWeightArms"},
        {TimeInVipZoneRemaining(TypeTrainZone::Body), "timeInVipZoneRemainingBody"},
        {IsUsingItemShop(TypeItem::Pets), "isUsingItemShopPets"},
        {IsUsingItemShop(TypeItem::Trail), "isUsingItemShopTrail"},
        {IsUnlockedItemShop(TypeItem::Skins, 0), "isUnlockedItemShopSkins0"},
        {IsUnlockedItemShop(TypeItem::Hair, 12), "isUnlockedItemShopHair12"},
        {CurrentProgressTask(7), "currentProgressTask7"},
        {CurrentIdDailyTask(0), "currentIdDailyTask0"},
        {IsTakenTask(9), "isTakenTask9"},
        {Score(TypeRanking::IO), "ScoreIO"},
        {Score(TypeRanking::BattleRoyal), "ScoreBattleRoyal"},
        {Score(TypeRanking::Slapking), "ScoreSlapking"},
        // A value outside its enumeration still gets a key of its own.
        {IsUsingItemShop(static_cast<TypeItem>(9)), "isUsingItemShop9"},
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(key, expected);
    // The fixed constant and the composed form must name the same entry, or a score written
    // through one would be missed through the other.
    EXPECT_EQ(Score(TypeRanking::IO), ScoreIO);
    EXPECT_EQ(Score(TypeRanking::BattleRoyal), ScoreBattleRoyal);
    EXPECT_EQ(Score(TypeRanking::Slapking), ScoreSlapking);
}

TEST(SavedKeys, EquippedItemDefaults) {
    // No pet has the id -1, so this default equips none. Skill ids start at 1, unlike the lists
    // that start at 0.
    EXPECT_EQ(SavedKeys::IsUsingItemShopDefault(TypeItem::Pets), -1);
    EXPECT_EQ(SavedKeys::IsUsingItemShopDefault(TypeItem::Skills), 1);
    EXPECT_EQ(SavedKeys::IsUsingItemShopDefault(TypeItem::Hair), 0);
    EXPECT_EQ(SavedKeys::IsUsingItemShopDefault(TypeItem::Skins), 0);
}

}  // namespace
