#include "core/data/TableLoader.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/TypeMission.h"
#include "core/TypeReward.h"
#include "core/TypeRewardMisson.h"
#include "core/data/DataError.h"
#include "core/data/TableRow.h"
#include "platform/animation/Skeleton.h"

namespace {

using nlohmann::json;

constexpr double kNonNegative = 0.0;
constexpr double kPositive = TableRow::kAboveZero;
constexpr int kTutorialBoss = 4;  // the tutorial's opening fight

std::string Text(const std::filesystem::path& path, const std::string& file) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(file, "", "", "cannot open " + path.string());
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) throw DataError(file, "", "", "cannot read " + path.string());
    return buffer.str();
}

json Parse(const std::string& text, const std::string& file) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // Count lines up to the failing byte, so the message points into the file.
        const size_t at = std::min<size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
        size_t line = 1, column = 1;
        for (size_t k = 0; k < at; ++k) {
            if (text[k] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string reason = e.what();
        if (auto colon = reason.rfind(": "); colon != std::string::npos) reason = reason.substr(colon + 2);
        throw DataError(file, "line " + std::to_string(line) + ", column " + std::to_string(column), "",
                        "malformed JSON (" + reason + ")");
    }
}

// One file of the folder, parsed; kept alive while its rows are read.
struct File {
    std::string name;
    json root;
    File(const std::filesystem::path& folder, std::string file)
        : name(std::move(file)), root(Parse(Text(folder / name, name), name)) {}
    TableRow Root() const { return TableRow(name, root); }
};

// Rows must carry "id" equal to their index plus first.
void CheckId(const TableRow& row, size_t index, int first = 0) {
    const int expected = static_cast<int>(index) + first;
    const int id = row.Int("id");
    if (id != expected)
        row.Fail("id", "is " + std::to_string(id) + ", expected " + std::to_string(expected) +
                           " (ids follow the row order)");
}

// ----------------------------------------------------------------------------------------------------

void LoadLevels(const std::filesystem::path& folder, ExcelLevel& out) {
    File file(folder, "levels.json");
    std::vector<TableRow> rows = file.Root().Rows("Level", 2);
    for (size_t k = 0; k < rows.size(); ++k) {
        LevelData level;
        // Row 0 is only read by a one-row table, so only the steps up must cost something.
        level.expRequired = rows[k].Double("expRequired", k == 0 ? kNonNegative : kPositive);
        level.reward = rows[k].Double("reward", kNonNegative);
        out.Level.push_back(level);
    }
}

void LoadLessons(const std::filesystem::path& folder, ExcelLevel& out) {
    File file(folder, "lessons.json");
    const TableRow root = file.Root();
    auto read = [&](const char* kind, std::vector<LessonData>& list) {
        for (const TableRow& row : root.Rows(kind, 1)) {
            LessonData lesson;
            lesson.bonusStat = row.Double("bonusStat", kPositive);
            lesson.price = row.Double("price", kNonNegative);
            lesson.income = row.Double("income", kNonNegative);
            lesson.exp = row.Double("exp", kNonNegative);
            list.push_back(lesson);
        }
    };
    read("Arms", out.Arms);
    read("Magic", out.Magic);
    read("Body", out.Body);
    auto same = [&](const char* kind, const std::vector<LessonData>& list) {
        if (list.size() != out.Arms.size())
            throw DataError(file.name, kind, "",
                            "has " + std::to_string(list.size()) + " rows but Arms has " +
                                std::to_string(out.Arms.size()) +
                                ": the three lesson tables must be of one length");
    };
    same("Magic", out.Magic);
    same("Body", out.Body);
}

void LoadWeights(const std::filesystem::path& folder, WeightData& out) {
    File file(folder, "weights.json");
    const TableRow root = file.Root();
    std::vector<TableRow> rows = root.Rows("Weight", 1);
    for (size_t k = 0; k < rows.size(); ++k) {
        CheckId(rows[k], k);
        WeightExcel::WeightRow weight;
        weight.Bonus = rows[k].Float("Bonus", kPositive);
        weight.Arms = rows[k].Double("Arms", kNonNegative);
        weight.Magic = rows[k].Double("Magic", kNonNegative);
        weight.Body = rows[k].Double("Body", kNonNegative);
        out.data.Weight.push_back(weight);
    }
    out.ic_Arms = root.Strings("ic_Arms", rows.size());
    out.ic_Magic = root.Strings("ic_Magic", rows.size());
    out.ic_Body = root.Strings("ic_Body", rows.size());
}

void LoadSkills(const std::filesystem::path& folder, SkillData& out) {
    File file(folder, "skills.json");
    std::vector<TableRow> rows = file.Root().Rows("skillInfo", 2);
    bool dash = false;
    for (size_t k = 0; k < rows.size(); ++k) {
        CheckId(rows[k], k);
        SkillInfo skill;
        skill.name = rows[k].String("name", false);
        skill.skillPrefab = rows[k].String("skillPrefab");
        skill.skillShopPrefab = rows[k].String("skillShopPrefab");
        skill.manaCost = rows[k].Double("manaCost", kNonNegative);
        skill.coolDown = rows[k].Float("coolDown", kNonNegative);
        skill.timeCast = rows[k].Float("timeCast", kNonNegative);
        dash = dash || skill.name == "Dash";
        out.skillInfo.push_back(skill);
    }
    if (!dash)
        throw DataError(file.name, "skillInfo", "name", "no row is named \"Dash\" (the dash reads it)");
}

void LoadBossSkills(const std::filesystem::path& folder, SkillBossData& out) {
    File file(folder, "bossSkills.json");
    std::vector<TableRow> rows = file.Root().Rows("skillInfo", 5);
    for (size_t k = 0; k < rows.size(); ++k) {
        CheckId(rows[k], k, 1);
        SkillBossInfo skill;
        skill.name = rows[k].String("name", false);
        skill.skillPrefab = rows[k].String("skillPrefab");
        skill.onTriggerSkillPrefab = rows[k].String("onTriggerSkillPrefab");
        skill.dangerousZonePrefab = rows[k].String("dangerousZonePrefab");
        skill.coolDown = rows[k].Float("coolDown", kNonNegative);
        skill.timeCast = rows[k].Float("timeCast", kNonNegative);
        skill.castDistance = rows[k].Float("castDistance", kNonNegative);
        skill.AudioList = rows[k].Strings("AudioList", 2);  // sound items 0 and 1 are played
        out.skillInfo.push_back(skill);
    }
}

void LoadHands(const std::filesystem::path& folder, std::vector<InfoHand>& out) {
    File file(folder, "hands.json");
    std::vector<TableRow> rows = file.Root().Rows("infoHands", 1);
    for (size_t k = 0; k < rows.size(); ++k) {
        CheckId(rows[k], k);
        InfoHand hand;
        hand.levelHands = rows[k].Int("levelHands", 0);
        hand.damageMultiplier = rows[k].Float("damageMultiplier", kPositive);
        if (k == 0 && hand.levelHands != 0)
            rows[k].Fail("levelHands", "the first hand must apply from level 0, or low levels get no hand");
        if (k > 0 && hand.levelHands < out.back().levelHands)
            rows[k].Fail("levelHands", "must not be below the previous row's");
        out.push_back(hand);
    }
}

// ----------------------------------------------------------------------------------------------------
// Models

const std::set<std::string>& ShapeKinds() {
    static const std::set<std::string> kinds{"box", "sphere", "capsule", "cylinder", "ring"};
    return kinds;
}

// Body parts sit on bones of the shared skeleton; pet shapes on the pet model's own origin.
enum class Mount { Skeleton, PetRoot };

bool KnownBone(const std::string& bone, Mount mount) {
    return mount == Mount::PetRoot ? bone == "Root" : Skeleton::HumanoidBoneIndex(bone) >= 0;
}

BodyPartModel ReadModel(const TableRow& row, Mount mount) {
    BodyPartModel model;
    model.name = row.String("name", false);
    for (const TableRow& s : row.Rows("shapes", 1)) {
        BodyShape shape;
        shape.shape = s.String("shape");
        if (!ShapeKinds().count(shape.shape))
            s.Fail("shape", "\"" + shape.shape + "\" is not box, sphere, capsule, cylinder or ring");
        shape.bone = s.String("bone", false);
        if (!KnownBone(shape.bone, mount))
            s.Fail("bone", "\"" + shape.bone + "\" is not " +
                               (mount == Mount::PetRoot ? "\"Root\"" : "a bone of the humanoid skeleton"));
        shape.position = s.Vector("position");
        shape.size = s.Vector("size", true);
        shape.rotation = s.Vector("rotation");
        shape.color = s.Colour("color");
        if (s.Has("emission")) shape.emission = s.Colour("emission");
        model.shapes.push_back(shape);
    }
    return model;
}

std::vector<BodyPartModel> ReadModels(const TableRow& row, std::string_view field,
                                      Mount mount = Mount::Skeleton) {
    std::vector<BodyPartModel> out;
    for (const TableRow& m : row.Rows(field, 1))
        out.push_back(ReadModel(m, mount));
    return out;
}

BodyData ReadBody(const TableRow& row) {
    BodyData body;
    body.hair = ReadModels(row, "hair");
    body.shirt = ReadModels(row, "shirt");
    body.hands = ReadModels(row, "hands");
    body.pants = ReadModels(row, "pants");
    body.shoes = ReadModels(row, "shoes");
    return body;
}

void LoadBodies(const std::filesystem::path& folder, SkinData& out) {
    File file(folder, "bodies.json");
    const TableRow root = file.Root();
    for (const TableRow& row : root.Rows("brawnixBody", 1))
        out.brawnixBody.push_back(ReadBody(row));
    for (const TableRow& row : root.Rows("brawnixEnemyBody", 1))
        out.brawnixEnemyBody.push_back(ReadBody(row));
    out.invicibleBody = ReadBody(root.Object("invicibleBody"));
}

// ----------------------------------------------------------------------------------------------------

void ReadShopList(const TableRow& root, const char* list, int firstId,
                  std::vector<ShopExcel::ShopInfo>& out) {
    std::vector<TableRow> rows = root.Rows(list, 1);
    for (size_t k = 0; k < rows.size(); ++k) {
        CheckId(rows[k], k, firstId);
        ShopExcel::ShopInfo item;
        item.coinPrice = rows[k].Double("coinPrice", kNonNegative);
        item.canBuyWithAds = rows[k].Int("canBuyWithAds", 0, 1);
        item.canBuyWithGem = rows[k].Int("canBuyWithGem", 0, 1);
        item.gemPrice = rows[k].Double("gemPrice", kNonNegative);
        item.canUnlockWithShard = rows[k].Int("canUnlockWithShard", 0, 1);
        item.shardsRequired = rows[k].Int("shardsRequired", 0);
        out.push_back(item);
    }
}

void LoadShop(const std::filesystem::path& folder, ShopData& out) {
    File file(folder, "shop.json");
    const TableRow root = file.Root();
    ReadShopList(root, "Hair", 0, out.data.Hair);
    ReadShopList(root, "Skill", 1, out.data.Skill);
    ReadShopList(root, "Skin", 0, out.data.Skin);
    ReadShopList(root, "Pets", 0, out.data.Pets);
    out.ic_Hair = root.Strings("ic_Hair", out.data.Hair.size());
    out.ic_Skins = root.Strings("ic_Skins", out.data.Skin.size());
    out.ic_Skill = root.Strings("ic_Skill", out.data.Skill.size());
    out.ic_Pets = root.Strings("ic_Pets", out.data.Pets.size());
}

void LoadPets(const std::filesystem::path& folder, PetData& out) {
    File file(folder, "pets.json");
    const TableRow root = file.Root();
    PetExcel rows;
    std::vector<TableRow> pets = root.Rows("pet", 1);
    for (size_t k = 0; k < pets.size(); ++k) {
        CheckId(pets[k], k);
        rows.pet.push_back(PetExcel::PetRow{pets[k].Float("hpBonus", kNonNegative)});
    }
    out.data = rows;
    out.petModels = ReadModels(root, "petModels", Mount::PetRoot);
    if (out.petModels.size() < rows.pet.size())
        throw DataError(file.name, "petModels", "",
                        "has " + std::to_string(out.petModels.size()) + " models for " +
                            std::to_string(rows.pet.size()) + " pets");
}

void LoadDailyTasks(const std::filesystem::path& folder, DataDailyTask& out) {
    File file(folder, "dailyTasks.json");
    // One row per mission id: the ids are fixed by the code that counts them.
    std::vector<TableRow> rows = file.Root().Rows("data", TypeMissionCount);
    if (rows.size() != static_cast<size_t>(TypeMissionCount))
        throw DataError(file.name, "data", "",
                        fmt::format("has {} missions, needs exactly {} (ids 0 to {})", rows.size(),
                                    TypeMissionCount, TypeMissionCount - 1));
    for (size_t k = 0; k < rows.size(); ++k) {
        CheckId(rows[k], k);
        DataTask task;
        task.name = rows[k].String("name", false);
        task.ic_task = rows[k].String("ic_task");
        task.content = rows[k].String("content", false);
        task.goal = rows[k].Float("goal", kPositive);
        const std::string type = rows[k].String("type");
        if (!TryParse(type, task.type)) rows[k].Fail("type", "\"" + type + "\" is not gem, exp or shard");
        task.reward = rows[k].Float("reward", kNonNegative);
        out.data.push_back(task);
    }
}

void LoadNames(const std::filesystem::path& folder, FakeName& names, std::vector<std::string>& flags) {
    File file(folder, "names.json");
    const TableRow root = file.Root();
    flags = root.Strings("flags", 1);
    const std::set<std::string> known(flags.begin(), flags.end());
    for (const TableRow& row : root.Rows("fakeName", 1)) {
        dataFakeName entry;
        entry.Country = row.String("Country");
        if (!known.count(entry.Country))
            row.Fail("Country", "\"" + entry.Country + "\" has no flag in \"flags\"");
        entry.Name = row.String("Name", false);
        names.fakeName.push_back(entry);
    }
}

void LoadCountries(const std::filesystem::path& folder, Country& out) {
    File file(folder, "countries.json");
    const TableRow root = file.Root();
    for (const char* code : {"BR", "IN", "US", "DE", "IT", "GB", "TR", "FR", "ID", "VN"}) {
        std::vector<DataName>& list = *out.Find(code);
        for (const TableRow& row : root.Rows(code, 1))
            list.push_back(DataName{row.String("Name", false)});
    }
}

void LoadBattleRoyale(const std::filesystem::path& folder, BattleRoyaleData& out) {
    File file(folder, "battleRoyale.json");
    for (const TableRow& row : file.Root().Rows("infoLevels", 1)) {
        InfoLevel level;
        for (const TableRow& group : row.Rows("infoBots", 1)) {
            InfoBot bot;
            bot.totalBot = group.Int("totalBot", 0);
            bot.minLevel = group.Int("minLevel", 1);
            bot.maxLevel = group.Int("maxLevel", bot.minLevel);
            level.infoBots.push_back(bot);
        }
        level.drainOnKillPercent = row.Float("drainOnKillPercent", 0, 1);
        level.rewardWinMoney = row.Double("rewardWinMoney", kNonNegative);
        level.rewardWinExp = row.Double("rewardWinExp", kNonNegative);
        out.infoLevels.push_back(level);
    }
}

void LoadSpawnPlan(const std::filesystem::path& folder, std::vector<LogicSpawnBot>& out) {
    File file(folder, "ioSpawnPlan.json");
    for (const TableRow& row : file.Root().Rows("logicSpawnBots", 1)) {
        LogicSpawnBot entry;
        entry.totalBot = row.Int("totalBot", 0);
        entry.minLvl = row.Int("minLvl", 1);
        entry.maxLvl = row.Int("maxLvl", entry.minLvl);
        entry.rewardExpOnKill = row.Double("rewardExpOnKill", kNonNegative);
        entry.rewardMoneyOnKill = row.Double("rewardMoneyOnKill", kNonNegative);
        out.push_back(entry);
    }
}

void LoadSlap(const std::filesystem::path& folder, SlapData& out) {
    File file(folder, "slap.json");
    const TableRow root = file.Root();
    const std::vector<double> ladder = root.Doubles("levelEnemy", 1, 1, INT32_MAX);
    for (size_t k = 0; k < ladder.size(); ++k) {
        if (ladder[k] != std::floor(ladder[k]))
            root.Fail("levelEnemy", "entry " + std::to_string(k) + ": expected a whole number");
        out.levelEnemy.push_back(static_cast<int32_t>(ladder[k]));
    }
    for (const TableRow& row : root.Rows("skillLevels", 1)) {
        const std::vector<double> percent = row.Doubles("percent", 3, 0, 100);
        if (percent.size() != 3) row.Fail("percent", "expected 3 chances (red, yellow, green)");
        const double sum = percent[0] + percent[1] + percent[2];
        if (std::fabs(sum - 100.0) > 1e-3)
            row.Fail("percent", "chances add up to " + std::to_string(sum) + ", not 100");
        out.skillLevels.push_back(SkillLevel{{static_cast<float>(percent[0]), static_cast<float>(percent[1]),
                                              static_cast<float>(percent[2])}});
    }
    out.enemySkillLevel = root.Int("enemySkillLevel", 0, static_cast<int64_t>(out.skillLevels.size()) - 1);
}

void LoadWheel(const std::filesystem::path& folder, std::vector<FortuneWheelSectorData>& out) {
    File file(folder, "wheel.json");
    double total = 0;
    for (const TableRow& row : file.Root().Rows("Sectors", 1)) {
        FortuneWheelSectorData sector;
        const std::string kind = row.String("TypeReward");
        if (!TryParse(kind, sector.TypeReward))
            row.Fail("TypeReward", "\"" + kind + "\" is not Gem, Money, ShardPet, Hair or Skin");
        sector.RewardValue = row.Double("RewardValue", kNonNegative);
        if ((sector.TypeReward == TypeReward::Hair || sector.TypeReward == TypeReward::Skin ||
             sector.TypeReward == TypeReward::ShardPet) &&
            sector.RewardValue != std::floor(sector.RewardValue))
            row.Fail("RewardValue", "must be a whole number for this prize");
        sector.Probability = row.Float("Probability", kNonNegative);
        total += sector.Probability;
        out.push_back(sector);
    }
    if (total <= 0)
        throw DataError(file.name, "Sectors", "Probability", "no sector can be won (all weights are 0)");
}

void LoadBosses(const std::filesystem::path& folder, std::vector<LevelBoss>& out) {
    File file(folder, "bosses.json");
    std::vector<TableRow> rows = file.Root().Rows("levelBosses", kTutorialBoss + 1);
    for (size_t k = 0; k < rows.size(); ++k) {
        CheckId(rows[k], k);
        LevelBoss boss;
        boss.nameBoss = rows[k].String("nameBoss", false);
        boss.level = rows[k].Int("level", 1);
        boss.moneyReward = rows[k].Double("moneyReward", kNonNegative);
        boss.expReward = rows[k].Double("expReward", kNonNegative);
        boss.idSkill = rows[k].Int("idSkill", 1);
        out.push_back(boss);
    }
}

Config_Time ReadConfigTime(const TableRow& root) {
    Config_Time config;
    config.time_inter = root.Float("time_inter", kNonNegative);
    config.time_inter_afk = root.Float("time_inter_afk", kNonNegative);
    config.time_inter_btn = root.Float("time_inter_btn", kNonNegative);
    return config;
}

void LoadConfigTime(const std::filesystem::path& folder, std::string& text, Config_Time& out) {
    const std::string name = "Config_Time.json";
    text = Text(folder / name, name);
    const json root = Parse(text, name);
    out = ReadConfigTime(TableRow(name, root));
}

// ----------------------------------------------------------------------------------------------------
// Ids of one table that point into another.

void CheckReferences(const AuthoredTables& t) {
    const BodyData& hero = t.skin.brawnixBody.front();
    auto within = [](const char* file, std::string row, const char* field, size_t id, size_t count,
                     const std::string& what) {
        if (id >= count)
            throw DataError(file, std::move(row), field,
                            "id " + std::to_string(id) + " has no " + what + " (there are " +
                                std::to_string(count) + ")");
    };
    // Shop items dress the hero: hair by id, skins as shirt and trousers of the same id.
    for (size_t k = 0; k < t.shopData.data.Hair.size(); ++k)
        within("shop.json", "Hair row " + std::to_string(k), "id", k, hero.hair.size(),
               "hair model in bodies.json brawnixBody row 0");
    for (size_t k = 0; k < t.shopData.data.Skin.size(); ++k) {
        within("shop.json", "Skin row " + std::to_string(k), "id", k, hero.shirt.size(),
               "shirt in bodies.json brawnixBody row 0");
        within("shop.json", "Skin row " + std::to_string(k), "id", k, hero.pants.size(),
               "trousers in bodies.json brawnixBody row 0");
    }
    for (size_t k = 0; k < t.shopData.data.Skill.size(); ++k)
        within("shop.json", "Skill row " + std::to_string(k), "id", k + 1, t.skillData.skillInfo.size(),
               "row in skills.json");
    if (t.shopData.data.Pets.size() != t.pet.data->pet.size())
        throw DataError("shop.json", "Pets", "",
                        "has " + std::to_string(t.shopData.data.Pets.size()) + " items but pets.json has " +
                            std::to_string(t.pet.data->pet.size()) + " pets");
    // A hand id picks the hand model of every body set.
    auto hands = [&](const BodyData& body, const std::string& set) {
        if (t.infoHands.size() > body.hands.size())
            throw DataError("hands.json", "infoHands", "",
                            "has " + std::to_string(t.infoHands.size()) + " hands but bodies.json " + set +
                                " has " + std::to_string(body.hands.size()) + " hand models");
    };
    for (size_t k = 0; k < t.skin.brawnixBody.size(); ++k)
        hands(t.skin.brawnixBody[k], "brawnixBody row " + std::to_string(k));
    for (size_t k = 0; k < t.skin.brawnixEnemyBody.size(); ++k)
        hands(t.skin.brawnixEnemyBody[k], "brawnixEnemyBody row " + std::to_string(k));
    hands(t.skin.invicibleBody, "invicibleBody");
    for (size_t k = 0; k < t.levelBosses.size(); ++k)
        within("bosses.json", "levelBosses row " + std::to_string(k), "idSkill",
               static_cast<size_t>(t.levelBosses[k].idSkill - 1), t.skillBossData.skillInfo.size(),
               "boss skill in bossSkills.json (ids start at 1)");
    for (size_t k = 0; k < t.Sectors.size(); ++k) {
        const FortuneWheelSectorData& s = t.Sectors[k];
        const std::string row = "Sectors row " + std::to_string(k);
        if (s.TypeReward == TypeReward::Hair)
            within("wheel.json", row, "RewardValue", static_cast<size_t>(s.RewardValue),
                   t.shopData.data.Hair.size(), "hair item in shop.json");
        if (s.TypeReward == TypeReward::Skin)
            within("wheel.json", row, "RewardValue", static_cast<size_t>(s.RewardValue),
                   t.shopData.data.Skin.size(), "skin item in shop.json");
    }
}

}  // namespace

AuthoredTables LoadAuthoredTables(const std::filesystem::path& folder) {
    AuthoredTables t;
    LoadLevels(folder, t.dataLevel);
    LoadLessons(folder, t.dataLevel);
    LoadWeights(folder, t.weightData);
    LoadSkills(folder, t.skillData);
    LoadBossSkills(folder, t.skillBossData);
    LoadHands(folder, t.infoHands);
    LoadBodies(folder, t.skin);
    LoadShop(folder, t.shopData);
    LoadPets(folder, t.pet);
    LoadDailyTasks(folder, t.dataDailyTask);
    LoadNames(folder, t.fakename, t.flags);
    LoadCountries(folder, t.countries);
    LoadBattleRoyale(folder, t.battleRoyaleData);
    LoadSpawnPlan(folder, t.logicSpawnBots);
    LoadSlap(folder, t.slap);
    LoadWheel(folder, t.Sectors);
    LoadBosses(folder, t.levelBosses);
    LoadConfigTime(folder, t.config_time, t.config_Time);
    CheckReferences(t);
    return t;
}

std::optional<Config_Time> ParseConfigTime(const std::string& text, std::string* error) {
    try {
        const json root = Parse(text, "Config_Time");
        return ReadConfigTime(TableRow("Config_Time", root));
    } catch (const DataError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}
