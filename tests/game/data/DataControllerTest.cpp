/*
 * Checks the game's data tables and the lookups built on them, from loading through DataController
 * to the stats worked out for a player. LoadTables fills a shared set of tables first; a
 * DataController added to a world then serves them through its lookups. The later tests need no
 * holder: they feed small tables straight to the stat formula or inspect the shipped data for what
 * the game relies on. As the tables are shared, a test that loads edited ones has to load the
 * shipped ones again before it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "DataCopy.h"
#include "core/data/DataController.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace {

// A world with one data holder on the shipped tables.
class DataControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(DataController::LoadTables(), std::nullopt);
        // Comes after the tables are loaded, because the holder serves what they contain.
        holder = world.CreateGameObject("DataController")->AddComponent<DataController>();
        // Also shows that no holder of an earlier test is still registered, since a second one
        // doesn't take over.
        ASSERT_EQ(DataController::i, holder);
    }

    World world;
    // Owned by the world through its game object; valid as long as that world is.
    DataController* holder = nullptr;
};

TEST_F(DataControllerTest, CheckLevelReadsTheNextRowAndRepeatsTheLastAtTheTop) {
    const std::vector<LevelData>& rows = holder->dataLevel.Level;
    // Level n reads row n + 1. With 100 rows top is 99: level 98 reads row 99, and level 99 has no
    // next row and reads 99 again.
    const int top = static_cast<int>(rows.size()) - 1;
    EXPECT_EQ(holder->CheckLevel(0).expRequired, rows[1].expRequired);
    EXPECT_EQ(holder->CheckLevel(top - 1).expRequired, rows[top].expRequired);
    const PlayerLevel atTop = holder->CheckLevel(top);
    EXPECT_EQ(atTop.expRequired, rows[top].expRequired);
    EXPECT_EQ(atTop.reward, rows[top].reward);
}

TEST_F(DataControllerTest, LevelRecordExperienceIsTheSavedText) {
    PreferenceStore store;  // in memory
    PlayerPrefs::Bind(&store);
    PlayerLevel level = holder->CheckLevel(0);
    EXPECT_EQ(level.expCurrent.Get(), 0) << "fresh install";
    // Adding to expCurrent writes to the preferences at once, so the record made next finds the
    // value without any save call.
    level.expCurrent += 12.5;
    level = holder->CheckLevel(3);
    EXPECT_EQ(level.expRequired, holder->dataLevel.Level[4].expRequired);
    EXPECT_EQ(level.expCurrent.Get(), 12.5) << "a new record reads the same saved experience";
    EXPECT_EQ(PlayerPrefs::GetString("expCurrent", ""), "12.5");
    // The store is a local, so it has to be unbound before it goes out of scope.
    PlayerPrefs::Bind(nullptr);
}

TEST_F(DataControllerTest, BossSkillIdsStartAtOne) {
    // Addresses are compared, which proves that the lookup returns the table's own entry and not a
    // copy. Id 5 is index 4.
    EXPECT_EQ(&holder->GetBossSkillInfoById(1), &holder->skillBossData.skillInfo.front());
    EXPECT_EQ(&holder->GetBossSkillInfoById(5), &holder->skillBossData.skillInfo[4]);
}

TEST_F(DataControllerTest, SkillsByIdAndByName) {
    EXPECT_EQ(holder->GetSkillInfoByName("no such skill"), nullptr);
    const SkillInfo* dash = holder->GetSkillInfoByName("Dash");
    ASSERT_NE(dash, nullptr);
    EXPECT_GT(dash->manaCost, 0);
    // The dash shares the table with the numbered skills, so no id from 1 to 4 may lead to it.
    for (int id = 1; id <= 4; ++id) {
        EXPECT_NE(holder->GetSkillInfoById(id).name, "Dash") << id;
        EXPECT_FALSE(holder->GetSkillInfoById(id).skillPrefab.empty()) << id;
    }
}

TEST_F(DataControllerTest, WeightTablesAreBuiltPerKindFromTheRows) {
    const WeightExcel& rows = holder->weightData.data;
    for (TypeTrainZone kind : {TypeTrainZone::Arms, TypeTrainZone::Magic, TypeTrainZone::Body})
        ASSERT_EQ(holder->GetTotalWeight(kind), static_cast<int>(rows.Weight.size()));
    const WeightInfo& magic = holder->GetWeightInfo(TypeTrainZone::Magic, 2);
    EXPECT_EQ(magic.price, rows.Weight[2].Magic);
    EXPECT_EQ(magic.bonusMoney, rows.Weight[2].Bonus);
    EXPECT_EQ(magic.ic_weight, holder->weightData.ic_Magic[2]);
    // One Bonus column serves all kinds, whereas the price has a column per kind.
    EXPECT_EQ(holder->GetWeightInfo(TypeTrainZone::Body, 2).bonusMoney, magic.bonusMoney);
    EXPECT_EQ(holder->GetWeightInfo(TypeTrainZone::Arms, 0).price, 0) << "weight 0 is owned from the start";
    // A kind outside the three throws, so a bad cast surfaces here and doesn't read another kind's
    // table.
    EXPECT_THROW(holder->GetWeightInfo(static_cast<TypeTrainZone>(3), 0), std::logic_error);
    EXPECT_THROW(holder->GetTotalWeight(static_cast<TypeTrainZone>(-1)), std::logic_error);
}

TEST_F(DataControllerTest, LessonPricesPetsAndMissions) {
    EXPECT_EQ(holder->GetPriceLesoon(TypeTrainZone::Body, 3), holder->dataLevel.Body[3].price);
    // Unlike the weight lookups, an unknown kind gives a price of 0 here and doesn't throw.
    EXPECT_EQ(holder->GetPriceLesoon(static_cast<TypeTrainZone>(7), 3), 0);
    EXPECT_EQ(holder->GetPetInfoById(-1), nullptr);
    ASSERT_NE(holder->GetPetInfoById(0), nullptr);
    EXPECT_EQ(holder->GetPetInfoById(0)->hpBonus, holder->pet.data->pet[0].hpBonus);
    EXPECT_EQ(holder->GetDataDailyTaskById(9).name, holder->dataDailyTask.data[9].name);
}

TEST_F(DataControllerTest, ShopListsAreBuiltWithFlagsAndSkillIdsFromOne) {
    const ShopInfo* skill1 = holder->shopData.Find(TypeItem::Skills, 1);
    ASSERT_NE(skill1, nullptr);
    // Skill ids count from 1 while the list counts from 0, so id 1 is the entry at index 0 and id
    // 0 finds nothing.
    EXPECT_EQ(skill1, &holder->shopData.Skill[0]);
    EXPECT_EQ(holder->shopData.Find(TypeItem::Skills, 0), nullptr);
    EXPECT_EQ(holder->shopData.Find(TypeItem::Trail, 0), nullptr);
    // The source row holds a number and the built list a bool; 1 alone stands for true.
    for (size_t k = 0; k < holder->shopData.Hair.size(); ++k)
        EXPECT_EQ(holder->shopData.Hair[k].canBuyWithGem, holder->shopData.data.Hair[k].canBuyWithGem == 1)
            << k;
}

TEST_F(DataControllerTest, ASecondHolderDestroysItsOwnObject) {
    GameObject* second = world.CreateGameObject("second");
    second->AddComponent<DataController>();
    EXPECT_EQ(DataController::i, holder);
    // Destruction is queued, so the object is still there at this point and goes in the step
    // below. The first holder must stay registered through that too.
    EXPECT_TRUE(second->IsDestroyQueued());
    world.Step(0.02f);
    EXPECT_EQ(DataController::i, holder);
}

TEST_F(DataControllerTest, CheckAttribueGivesAFreshRecordAtFullHealth) {
    // Three different levels, so that a mix-up between Arms, Magic and Body would show in the
    // totals.
    const Attribute levels{5, 6, 7};
    const BaseStats stats = holder->CheckAttribue(levels, 0);
    const float m0 = DataController::Tables().infoHands[0].damageMultiplier;
    // With a multiplier of 1 the totals equal the table's bonusStat, which is what the next lines
    // compare. Another multiplier would make them fail for the wrong reason.
    ASSERT_EQ(m0, 1.0f) << "the first hand adds nothing";
    EXPECT_EQ(stats.damageTotal, holder->dataLevel.Arms[5].bonusStat);
    EXPECT_EQ(stats.magicDamageTotal, holder->dataLevel.Magic[6].bonusStat);
    EXPECT_EQ(stats.hpMax, holder->dataLevel.Body[7].bonusStat);
    EXPECT_EQ(stats.hpCurrent, stats.hpMax);
    EXPECT_EQ(stats.damageBuffAmount, 0);
}

TEST(PetDataTest, WithoutRowsTheTableStaysEmptyAndSaysSo) {
    Log::Capture log;
    PetData pets;
    // A leftover row, so that the test sees GetData empty the list and not merely leave it empty.
    pets.pets.push_back(PetInfo{});
    pets.GetData();
    EXPECT_TRUE(pets.pets.empty());
    EXPECT_TRUE(log.Contains("PetExcel data is not assigned!", LogLevel::Warning));
}

// The worked example through the holder: lesson 0 gives Arms 100, Magic 40, Body 500 and hand 1 multiplies
// by 1.5.
TEST(CheckAttribueTest, WorkedExample) {
    // The edits go to a copy of the data, so the shipped files stay as they are.
    brawnix_test::DataCopy copy;
    copy.Edit("lessons.json", [](nlohmann::json& j) {
        j["Arms"][0]["bonusStat"] = 100;
        j["Magic"][0]["bonusStat"] = 40;
        j["Body"][0]["bonusStat"] = 500;
    });
    copy.Edit("hands.json", [](nlohmann::json& j) { j["infoHands"][1]["damageMultiplier"] = 1.5; });
    ASSERT_EQ(DataController::LoadTables(copy.path), std::nullopt);
    {
        // An inner scope ends the world and its holder before the tables are loaded again.
        World world;
        DataController* holder = world.CreateGameObject("DataController")->AddComponent<DataController>();
        // Damage is 100 * 1.5 = 150, of which 50 is the buff; magic is 40 * 1.5 = 60, of which 20
        // is the buff. Hit points stay at 500, as the hand doesn't scale them.
        const BaseStats stats = holder->CheckAttribue(Attribute{0, 0, 0}, 1);
        EXPECT_DOUBLE_EQ(stats.damageTotal, 150);
        EXPECT_DOUBLE_EQ(stats.damageBuffAmount, 50);
        EXPECT_DOUBLE_EQ(stats.magicDamageTotal, 60);
        EXPECT_DOUBLE_EQ(stats.magicDamageBuffAmount, 20);
        EXPECT_EQ(stats.hpMax, 500);
        EXPECT_EQ(stats.hpCurrent, 500);
    }
    // Brings back the shipped tables, or later tests would see the edited numbers.
    ASSERT_EQ(DataController::LoadTables(), std::nullopt);
}

// The stat formula on a table of its own: Arms 100, Magic 40, Body 500 and one hand per case.
TEST(BaseStatsTest, UpdateStatsScalesDamageByTheHandButNotHitPoints) {
    ExcelLevel table;
    table.Arms = {LessonData{100, 0, 0, 0}};
    table.Magic = {LessonData{40, 0, 0, 0}};
    table.Body = {LessonData{500, 0, 0, 0}};
    struct Case {
        float multiplier;
        double damage, damageBuff, magic, magicBuff;
    };
    for (const Case& c :
         {Case{1.5f, 150, 50, 60, 20}, Case{1.0f, 100, 0, 40, 0}, Case{2.0f, 200, 100, 80, 40}}) {
        // The hand is chosen by its position in the list: index 1 is the entry whose first field
        // is 3, and the 1.0 hand at index 0 must have no effect.
        const std::vector<InfoHand> hands{InfoHand{0, 1.0f}, InfoHand{3, c.multiplier}};
        BaseStats stats;
        // Old values that UpdateStats has to overwrite: hit points go from 1 to 500, mana from 7
        // to 50, power from 42 to 0 and the hit point buff from 9 to 0.
        stats.hpCurrent = 1;
        stats.manaCurrent = 7;
        stats.powerCurrent = 42;
        stats.hpBuffAmount = 9;
        stats.UpdateStats(Attribute{0, 0, 0}, 1, table, hands);
        SCOPED_TRACE(c.multiplier);
        EXPECT_DOUBLE_EQ(stats.damageTotal, c.damage);
        EXPECT_DOUBLE_EQ(stats.damageBuffAmount, c.damageBuff);
        EXPECT_DOUBLE_EQ(stats.damageBase, 100);
        EXPECT_DOUBLE_EQ(stats.magicDamageTotal, c.magic);
        EXPECT_DOUBLE_EQ(stats.magicDamageBuffAmount, c.magicBuff);
        EXPECT_DOUBLE_EQ(stats.magicDamageBase, 40);
        EXPECT_EQ(stats.hpBase, 500);
        EXPECT_EQ(stats.hpMax, 500);
        EXPECT_EQ(stats.hpCurrent, 500);
        EXPECT_EQ(stats.hpBuffAmount, 0);
        EXPECT_EQ(stats.manaCurrent, 50);
        EXPECT_EQ(stats.powerCurrent, 0);
        // Untouched fields keep the defaults.
        EXPECT_EQ(stats.manaMax, 100);
        EXPECT_EQ(stats.powerMax, 100);
        EXPECT_EQ(stats.increasePowerRate, 0.1);
        EXPECT_EQ(stats.decreasePowerRate, 0.4);
    }
}

TEST(BaseStatsTest, HandBuffIsTakenInFloat) {
    ExcelLevel table;
    table.Arms = table.Magic = table.Body = {LessonData{1000, 0, 0, 0}};
    BaseStats stats;
    // 1.1f - 1.0f is about 0.1000000238, so the buff is about 100.0000238. In double it would be
    // 100 to some thirteen decimals, and exact comparison tells the two apart.
    stats.UpdateStats(Attribute{}, 0, table, {InfoHand{0, 1.1f}});
    EXPECT_EQ(stats.damageBuffAmount, 1000 * static_cast<double>(1.1f - 1.0f));
    EXPECT_NE(stats.damageBuffAmount, 1000 * (1.1 - 1.0));
}

// What the other Parts rely on in the shipped tables.
TEST(ShippedTables, HoldWhatTheGameNeeds) {
    ASSERT_EQ(DataController::LoadTables(), std::nullopt);
    const AuthoredTables& t = DataController::Tables();
    EXPECT_GE(t.dataLevel.Level.size(), 100u);
    EXPECT_GE(t.dataLevel.Arms.size(), 300u);
    // The three lesson lists run in parallel and must have the same length.
    EXPECT_EQ(t.dataLevel.Magic.size(), t.dataLevel.Arms.size());
    EXPECT_EQ(t.dataLevel.Body.size(), t.dataLevel.Arms.size());
    EXPECT_GE(t.weightData.data.Weight.size(), 8u);
    EXPECT_EQ(t.skillData.skillInfo.size(), 5u) << "the dash and skills 1 to 4";
    EXPECT_EQ(t.skillBossData.skillInfo.size(), 5u);
    // An assert, because the next line reads the first entry.
    ASSERT_GE(t.infoHands.size(), 8u);
    EXPECT_EQ(t.infoHands[0].levelHands, 0);
    auto bodySet = [](const BodyData& b) {
        EXPECT_GE(b.hair.size(), 12u);
        EXPECT_GE(b.shirt.size(), 10u);
        EXPECT_GE(b.pants.size(), 10u);
        EXPECT_GE(b.hands.size(), 10u);
        EXPECT_GE(b.shoes.size(), 3u);
    };
    ASSERT_FALSE(t.skin.brawnixBody.empty());
    ASSERT_FALSE(t.skin.brawnixEnemyBody.empty());
    for (const BodyData& b : t.skin.brawnixBody)
        bodySet(b);
    for (const BodyData& b : t.skin.brawnixEnemyBody)
        bodySet(b);
    bodySet(t.skin.invicibleBody);
    // Every currency is on sale somewhere.
    bool gem = false, shard = false, money = false, ads = false;
    for (const auto* list :
         {&t.shopData.data.Hair, &t.shopData.data.Skill, &t.shopData.data.Skin, &t.shopData.data.Pets})
        for (const ShopExcel::ShopInfo& item : *list) {
            // An item counts for one of gem, shard and money, in that order: one with both a gem
            // flag and a shard flag counts as gem. Ads are looked at separately, and a free item
            // counts as none of the three.
            gem = gem || item.canBuyWithGem;
            shard = shard || (!item.canBuyWithGem && item.canUnlockWithShard);
            money = money || (!item.canBuyWithGem && !item.canUnlockWithShard && item.coinPrice > 0);
            ads = ads || item.canBuyWithAds;
        }
    EXPECT_TRUE(gem && shard && money && ads);
    EXPECT_EQ(t.shopData.data.Skill.size(), 4u);
    EXPECT_GE(t.pet.data->pet.size(), 5u);
    ASSERT_EQ(t.dataDailyTask.data.size(), 10u);
    for (const DataTask& task : t.dataDailyTask.data)
        EXPECT_NE(task.content.find('#'), std::string::npos) << task.name;
    EXPECT_GE(t.fakename.fakeName.size(), 100u);
    std::set<std::string> countries;
    for (const dataFakeName& n : t.fakename.fakeName)
        countries.insert(n.Country);
    // Comparing whole sets fails both for a country without names and for a country code not in
    // this list.
    EXPECT_EQ(countries, (std::set<std::string>{"br", "in", "us", "de", "it", "gb", "tr", "fr", "id", "vn"}));
    EXPECT_GE(t.battleRoyaleData.infoLevels.size(), 20u);
    EXPECT_FALSE(t.logicSpawnBots.empty());
    EXPECT_GE(t.slap.levelEnemy.size(), 20u);
    ASSERT_EQ(t.Sectors.size(), 8u);
    std::set<TypeReward> prizes;
    for (const FortuneWheelSectorData& s : t.Sectors)
        prizes.insert(s.TypeReward);
    // Eight sectors share five kinds of prize, so some kinds appear more than once.
    EXPECT_EQ(prizes.size(), 5u);
    EXPECT_GE(t.levelBosses.size(), 6u);
    EXPECT_GT(t.config_Time.time_inter, 6.0f) << "the pacing timer counts down to just under 6";
    EXPECT_NE(t.config_time.find("time_inter_btn"), std::string::npos);
    EXPECT_FALSE(t.countries.VN.empty());
}

// A new player pays the first lesson of any kind from about a minute of tapping at weight 0. Tapping keeps
// the clip at 5x; the generator assumes a beat every 1.5 s of clip at 1x.
TEST(ShippedTables, FirstLessonWithinAMinuteOfTapping) {
    ASSERT_EQ(DataController::LoadTables(), std::nullopt);
    const ExcelLevel& t = DataController::Tables().dataLevel;
    // Five times the normal speed with a beat per 1.5 s of clip gives about 3.33 beats a second.
    constexpr double beatsPerSecond = 5.0 / 1.5;
    for (const auto* kind : {&t.Arms, &t.Magic, &t.Body}) {
        // The price divided by what tapping earns per second. With an income of 1, the limits of
        // 15 and 60 s allow a price above 50 and up to 200.
        const double seconds = (*kind)[0].price / ((*kind)[0].income * beatsPerSecond);
        EXPECT_GT(seconds, 15.0);
        EXPECT_LE(seconds, 60.0);
    }
}

}  // namespace
