/*
 * Reads the game's authored table files into one AuthoredTables value and refuses the whole set at
 * the first fault. LoadAuthoredTables runs one loader per file; each opens a File, reads its rows
 * through range-checked JsonReader calls, and ends by rejecting unknown keys. CheckReferences runs
 * last, because it compares ids across tables that must all be filled by then. Faults leave as
 * DataError, so a caller gets either a complete set or none. ParseConfigTime applies the same
 * rules to a single text that does not come from the folder.
 */
#include "core/data/TableLoader.h"

#include <cmath>
#include <functional>
#include <set>

#include <fmt/format.h>

#include "core/TypeMission.h"
#include "core/TypeReward.h"
#include "core/TypeRewardMisson.h"
#include "platform/animation/Skeleton.h"
#include "platform/input/InputActionAsset.h"
#include "platform/json/DataError.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonReader.h"

namespace {

constexpr double kNonNegative = 0.0;
// Used as a lower bound that shuts out 0 itself, for values such as sizes, goals and multipliers
// where 0 would be meaningless.
constexpr double kPositive = JsonReader::kAboveZero;
constexpr int kTutorialBoss = 4;  // the tutorial's opening fight

// Where the table files come from: the folder, except those given as text.
struct Source {
    // Both members are references, so a Source must not outlive the arguments of
    // LoadAuthoredTables.
    const std::filesystem::path& folder;
    const TableTexts& texts;

    std::string Text(const std::string& name, JsonFaults& faults) const {
        // A supplied text wins over the file of the same name, and the folder is then not touched
        // for it.
        if (auto it = texts.find(name); it != texts.end()) return it->second;
        // The result is dereferenced unchecked, which relies on faults being in the mode that
        // throws on a failed read.
        return *JsonDocument::ReadText(folder / name, name, faults);
    }
};

// One file, parsed; kept alive while its rows are read. The first fault throws.
struct File {
    // Declaration order matters here: members are initialised in this order, text needs name and
    // faults, and document needs all three. Readers made by Root refer to document and faults, so
    // they must not outlive the File.
    std::string name;
    JsonFaults faults{JsonFaults::Mode::StopAtFirst};
    std::string text;
    JsonDocument document;
    File(const Source& source, std::string file)
        : name(std::move(file)),
          text(source.Text(name, faults)),
          document(*JsonDocument::Parse(text, name, faults)) {}
    JsonReader Root() { return JsonReader(document, faults); }
};

// Rows must carry "id" equal to their index plus first.
void CheckId(const JsonReader& row, size_t index, int first = 0) {
    // With first = 1, row 0 must carry id 1 and row 4 id 5. This catches inserted, removed,
    // repeated or swapped rows, which would otherwise silently shift the ids that other tables
    // use.
    const int expected = static_cast<int>(index) + first;
    const int id = row.Int("id");
    if (id != expected)
        row.Fail("id", "is " + std::to_string(id) + ", expected " + std::to_string(expected) +
                           " (ids follow the row order)");
}

// Every key of a row is read, so a key left over is a typo or a field the game does not know.
void Done(const JsonReader& row) {
    // Call it after the last read of the row, optional fields included; a key not read yet would
    // count as unknown.
    row.CheckKnown();
}

// Three numbers, each within a float's range (above 0 when positive).
Vector3 ReadVector(const JsonReader& row, std::string_view field, bool positive = false) {
    // Limiting the doubles to the float range keeps the casts below from overflowing.
    constexpr double kFloat = std::numeric_limits<float>::max();
    const std::vector<double> xyz = row.Numbers(field, 3, positive ? kPositive : -kFloat, kFloat);
    // The 3 passed to Numbers is only a minimum, so a fourth number has to be refused here.
    if (xyz.size() != 3) row.Fail(field, "expected 3 numbers, found " + std::to_string(xyz.size()));
    return Vector3{static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2])};
}

Color ReadColour(const JsonReader& row, std::string_view field) {
    const std::string text = row.String(field);
    // The length and "#" are tested before the parser is asked, so a short form such as "#FFF" or
    // a colour name is refused whatever the parser itself accepts.
    const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#';
    std::optional<Color> colour = shaped ? Color::ParseHtmlString(text) : std::nullopt;
    if (!colour) row.Fail(field, "\"" + text + "\" is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    // Reached only with a value, since Fail throws in the mode the files are read in.
    return *colour;
}

// ----------------------------------------------------------------------------------------------------

void LoadLevels(const Source& source, ExcelLevel& out) {
    // Rows carry no id here: the position in the file is the level, so the order of the rows is
    // the order of progress.
    File file(source, "levels.json");
    const JsonReader root = file.Root();
    std::vector<JsonReader> rows = root.Rows("Level", 2);
    for (size_t k = 0; k < rows.size(); ++k) {
        LevelData level;
        // Row 0 is only read by a one-row table, so only the steps up must cost something.
        level.expRequired = rows[k].Number("expRequired", k == 0 ? kNonNegative : kPositive);
        level.reward = rows[k].Number("reward", kNonNegative);
        Done(rows[k]);
        out.Level.push_back(level);
    }
    Done(root);
}

// Reads the three lesson lists with one shared row reader, then compares their lengths. Reading
// and comparing are separate steps because the comparison needs Arms and the other list complete.
void LoadLessons(const Source& source, ExcelLevel& out) {
    File file(source, "lessons.json");
    const JsonReader root = file.Root();
    auto read = [&](const char* kind, std::vector<LessonData>& list) {
        for (const JsonReader& row : root.Rows(kind, 1)) {
            LessonData lesson;
            // Must be above 0 even at the first level, while price, income and exp may be 0.
            lesson.bonusStat = row.Number("bonusStat", kPositive);
            lesson.price = row.Number("price", kNonNegative);
            lesson.income = row.Number("income", kNonNegative);
            lesson.exp = row.Number("exp", kNonNegative);
            Done(row);
            list.push_back(lesson);
        }
    };
    read("Arms", out.Arms);
    read("Magic", out.Magic);
    read("Body", out.Body);
    Done(root);
    // Arms is the yardstick: with 50 Arms rows and 49 Magic rows the load fails and names Magic. A
    // level valid for one kind can therefore index all three lists.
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

// Fills the authored weight rows and the three picture lists that run parallel to them; the lists
// the game reads are built later, by the GetData call in DataController::Awake.
void LoadWeights(const Source& source, WeightData& out) {
    File file(source, "weights.json");
    const JsonReader root = file.Root();
    std::vector<JsonReader> rows = root.Rows("Weight", 1);
    for (size_t k = 0; k < rows.size(); ++k) {
        CheckId(rows[k], k);
        WeightExcel::WeightRow weight;
        weight.Bonus = rows[k].Float("Bonus", kPositive);
        weight.Arms = rows[k].Number("Arms", kNonNegative);
        weight.Magic = rows[k].Number("Magic", kNonNegative);
        weight.Body = rows[k].Number("Body", kNonNegative);
        Done(rows[k]);
        out.data.Weight.push_back(weight);
    }
    // The row count is passed as the minimum length, so every weight has a picture name in each
    // list.
    out.ic_Arms = root.Strings("ic_Arms", rows.size());
    out.ic_Magic = root.Strings("ic_Magic", rows.size());
    out.ic_Body = root.Strings("ic_Body", rows.size());
    Done(root);
}

// Reads the hero's skills, whose ids start at 0, and insists on a row named "Dash".
void LoadSkills(const Source& source, SkillData& out) {
    File file(source, "skills.json");
    const JsonReader root = file.Root();
    std::vector<JsonReader> rows = root.Rows("skillInfo", 2);
    bool dash = false;
    for (size_t k = 0; k < rows.size(); ++k) {
        CheckId(rows[k], k);
        SkillInfo skill;
        skill.name = rows[k].String("name", false);
        // The template names may be empty, meaning none, unlike the name above, which must hold
        // text.
        skill.skillPrefab = rows[k].String("skillPrefab");
        skill.skillShopPrefab = rows[k].String("skillShopPrefab");
        skill.manaCost = rows[k].Number("manaCost", kNonNegative);
        skill.coolDown = rows[k].Float("coolDown", kNonNegative);
        skill.timeCast = rows[k].Float("timeCast", kNonNegative);
        Done(rows[k]);
        dash = dash || skill.name == "Dash";
        out.skillInfo.push_back(skill);
    }
    Done(root);
    // Checked after the loop because the row may stand anywhere. The comparison is exact, so
    // "dash" does not count.
    if (!dash)
        throw DataError(file.name, "skillInfo", "name", "no row is named \"Dash\" (the dash reads it)");
}

// Reads the boss skills. At least five rows are required, and the ids start at 1, matching the id
// - 1 in GetBossSkillInfoById.
void LoadBossSkills(const Source& source, SkillBossData& out) {
    File file(source, "bossSkills.json");
    const JsonReader root = file.Root();
    std::vector<JsonReader> rows = root.Rows("skillInfo", 5);
    for (size_t k = 0; k < rows.size(); ++k) {
        // Row 0 must carry id 1, row 4 id 5.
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
        Done(rows[k]);
        out.skillInfo.push_back(skill);
    }
    Done(root);
}

// Reads the hands in order of the level from which they apply. Each row is checked against the one
// before it, which is out.back() because rows are appended only after they pass.
void LoadHands(const Source& source, std::vector<InfoHand>& out) {
    File file(source, "hands.json");
    const JsonReader root = file.Root();
    std::vector<JsonReader> rows = root.Rows("infoHands", 1);
    for (size_t k = 0; k < rows.size(); ++k) {
        CheckId(rows[k], k);
        InfoHand hand;
        hand.levelHands = rows[k].Int("levelHands", 0);
        hand.damageMultiplier = rows[k].Float("damageMultiplier", kPositive);
        if (k == 0 && hand.levelHands != 0)
            rows[k].Fail("levelHands", "the first hand must apply from level 0, or low levels get no hand");
        // Equal levels are allowed: 0, 10, 10 loads, while 0, 10, 5 fails at row 2.
        if (k > 0 && hand.levelHands < out.back().levelHands)
            rows[k].Fail("levelHands", "must not be below the previous row's");
        Done(rows[k]);
        out.push_back(hand);
    }
    Done(root);
}

// ----------------------------------------------------------------------------------------------------
// Models

const std::set<std::string>& ShapeKinds() {
    // Keep this set in step with the kinds the mesh builder understands and with the message in
    // ReadModel.
    static const std::set<std::string> kinds{"box", "sphere", "capsule", "cylinder", "ring"};
    return kinds;
}

// Body parts sit on bones of the shared skeleton; pet shapes on the pet model's own origin.
enum class Mount { Skeleton, PetRoot };

// Pet shapes accept only "Root"; body shapes accept whatever name the skeleton can resolve to an
// index, a negative index meaning unknown.
bool KnownBone(const std::string& bone, Mount mount) {
    return mount == Mount::PetRoot ? bone == "Root" : Skeleton::HumanoidBoneIndex(bone) >= 0;
}

// Reads one part model with at least one shape. The kind and the bone are checked here by name, so
// a misspelling stops the load with its row instead of surfacing when the mesh is built.
BodyPartModel ReadModel(const JsonReader& row, Mount mount) {
    BodyPartModel model;
    model.name = row.String("name", false);
    for (const JsonReader& s : row.Rows("shapes", 1)) {
        BodyShape shape;
        shape.shape = s.String("shape");
        if (!ShapeKinds().count(shape.shape))
            s.Fail("shape", "\"" + shape.shape + "\" is not box, sphere, capsule, cylinder or ring");
        shape.bone = s.String("bone", false);
        if (!KnownBone(shape.bone, mount))
            s.Fail("bone", "\"" + shape.bone + "\" is not " +
                               (mount == Mount::PetRoot ? "\"Root\"" : "a bone of the humanoid skeleton"));
        shape.position = ReadVector(s, "position");
        // Each extent must be above 0, so a flat shape needs a small thickness rather than 0.
        // Position and rotation may be negative.
        shape.size = ReadVector(s, "size", true);
        shape.rotation = ReadVector(s, "rotation");
        shape.color = ReadColour(s, "color");
        // Without the key, emission stays empty, which differs from an authored black glow.
        if (s.Has("emission")) shape.emission = ReadColour(s, "emission");
        Done(s);
        model.shapes.push_back(shape);
    }
    Done(row);
    return model;
}

// Reads a list of models in file order, which matters because a model's index is its id. An empty
// list is refused.
std::vector<BodyPartModel> ReadModels(const JsonReader& row, std::string_view field,
                                      Mount mount = Mount::Skeleton) {
    std::vector<BodyPartModel> out;
    for (const JsonReader& m : row.Rows(field, 1))
        out.push_back(ReadModel(m, mount));
    return out;
}

// Reads one body set. All five part lists are required, so id 0 exists for each part of each set.
BodyData ReadBody(const JsonReader& row) {
    BodyData body;
    body.hair = ReadModels(row, "hair");
    body.shirt = ReadModels(row, "shirt");
    body.hands = ReadModels(row, "hands");
    body.pants = ReadModels(row, "pants");
    body.shoes = ReadModels(row, "shoes");
    Done(row);
    return body;
}

// Reads the hero and bot sets, at least one of each, and the single invicibleBody. CheckReferences
// relies on the first hero set being there.
void LoadBodies(const Source& source, SkinData& out) {
    File file(source, "bodies.json");
    const JsonReader root = file.Root();
    for (const JsonReader& row : root.Rows("brawnixBody", 1))
        out.brawnixBody.push_back(ReadBody(row));
    for (const JsonReader& row : root.Rows("brawnixEnemyBody", 1))
        out.brawnixEnemyBody.push_back(ReadBody(row));
    out.invicibleBody = ReadBody(root.Object("invicibleBody"));
    Done(root);
}

// ----------------------------------------------------------------------------------------------------

void ReadShopList(const JsonReader& root, const char* list, int firstId,
                  std::vector<ShopExcel::ShopInfo>& out) {
    // firstId is the id of row 0: 0 for hair, skins and pets, 1 for skills.
    std::vector<JsonReader> rows = root.Rows(list, 1);
    for (size_t k = 0; k < rows.size(); ++k) {
        CheckId(rows[k], k, firstId);
        ShopExcel::ShopInfo item;
        item.coinPrice = rows[k].Number("coinPrice", kNonNegative);
        // Only 0 and 1 pass, so the == 1 tests in ShopData turn the flags into booleans without
        // losing any other value.
        item.canBuyWithAds = rows[k].Int("canBuyWithAds", 0, 1);
        item.canBuyWithGem = rows[k].Int("canBuyWithGem", 0, 1);
        item.gemPrice = rows[k].Number("gemPrice", kNonNegative);
        item.canUnlockWithShard = rows[k].Int("canUnlockWithShard", 0, 1);
        item.shardsRequired = rows[k].Int("shardsRequired", 0);
        Done(rows[k]);
        out.push_back(item);
    }
}

// Reads the four price lists and then their picture names. The prices come first because their row
// counts set the minimum length of the picture lists that ShopData::GetData indexes.
void LoadShop(const Source& source, ShopData& out) {
    File file(source, "shop.json");
    const JsonReader root = file.Root();
    ReadShopList(root, "Hair", 0, out.data.Hair);
    ReadShopList(root, "Skill", 1, out.data.Skill);
    ReadShopList(root, "Skin", 0, out.data.Skin);
    ReadShopList(root, "Pets", 0, out.data.Pets);
    out.ic_Hair = root.Strings("ic_Hair", out.data.Hair.size());
    out.ic_Skins = root.Strings("ic_Skins", out.data.Skin.size());
    out.ic_Skill = root.Strings("ic_Skill", out.data.Skill.size());
    out.ic_Pets = root.Strings("ic_Pets", out.data.Pets.size());
    Done(root);
}

// Reads the pet bonuses and the pet models, two lists joined by index.
void LoadPets(const Source& source, PetData& out) {
    File file(source, "pets.json");
    const JsonReader root = file.Root();
    PetExcel rows;
    std::vector<JsonReader> pets = root.Rows("pet", 1);
    for (size_t k = 0; k < pets.size(); ++k) {
        CheckId(pets[k], k);
        rows.pet.push_back(PetExcel::PetRow{pets[k].Float("hpBonus", kNonNegative)});
        Done(pets[k]);
    }
    // Assigning gives the optional a value, which PetData::GetData tests and CheckReferences
    // dereferences.
    out.data = rows;
    out.petModels = ReadModels(root, "petModels", Mount::PetRoot);
    Done(root);
    // PetData::GetData reads petModels[i] for each row, so 3 pets with 2 models fail. Extra models
    // are accepted and go unused by it.
    if (out.petModels.size() < rows.pet.size())
        throw DataError(file.name, "petModels", "",
                        "has " + std::to_string(out.petModels.size()) + " models for " +
                            std::to_string(rows.pet.size()) + " pets");
}

// Reads the missions, whose number must match TypeMissionCount exactly.
void LoadDailyTasks(const Source& source, DataDailyTask& out) {
    File file(source, "dailyTasks.json");
    const JsonReader root = file.Root();
    // One row per mission id: the ids are fixed by the code that counts them.
    std::vector<JsonReader> rows = root.Rows("data", TypeMissionCount);
    // Rows has already refused too few; this refuses too many.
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
        // TryParse writes the type straight into the task, and an unknown word stops the load
        // instead of leaving the default gem.
        if (!TryParse(type, task.type)) rows[k].Fail("type", "\"" + type + "\" is not gem, exp or shard");
        task.reward = rows[k].Float("reward", kNonNegative);
        Done(rows[k]);
        out.data.push_back(task);
    }
    Done(root);
}

// Reads the flags first, because each made-up name must belong to a country that has one.
void LoadNames(const Source& source, FakeName& names, std::vector<std::string>& flags) {
    File file(source, "names.json");
    const JsonReader root = file.Root();
    flags = root.Strings("flags", 1);
    // A set gives quick membership tests; flags itself keeps its authored order and any repeats.
    const std::set<std::string> known(flags.begin(), flags.end());
    for (const JsonReader& row : root.Rows("fakeName", 1)) {
        dataFakeName entry;
        entry.Country = row.String("Country");
        if (!known.count(entry.Country))
            row.Fail("Country", "\"" + entry.Country + "\" has no flag in \"flags\"");
        entry.Name = row.String("Name", false);
        Done(row);
        names.fakeName.push_back(entry);
    }
    Done(root);
}

// Fills each country's list through Country::Find, so the key in the file and the code in Find are
// the same text.
void LoadCountries(const Source& source, Country& out) {
    File file(source, "countries.json");
    const JsonReader root = file.Root();
    // Each code must also be known to Find, whose result is dereferenced unchecked. A new country
    // therefore needs its member, its line in Find and its entry here.
    for (const char* code : {"BR", "IN", "US", "DE", "IT", "GB", "TR", "FR", "ID", "VN"}) {
        std::vector<DataName>& list = *out.Find(code);
        for (const JsonReader& row : root.Rows(code, 1)) {
            list.push_back(DataName{row.String("Name", false)});
            Done(row);
        }
    }
    Done(root);
}

void LoadBattleRoyale(const Source& source, BattleRoyaleData& out) {
    File file(source, "battleRoyale.json");
    const JsonReader root = file.Root();
    for (const JsonReader& row : root.Rows("infoLevels", 1)) {
        InfoLevel level;
        for (const JsonReader& group : row.Rows("infoBots", 1)) {
            InfoBot bot;
            bot.totalBot = group.Int("totalBot", 0);
            bot.minLevel = group.Int("minLevel", 1);
            // The minimum just read becomes the lower bound: with minLevel 5, a maxLevel of 5
            // passes and 4 fails, so the range is never reversed.
            bot.maxLevel = group.Int("maxLevel", bot.minLevel);
            Done(group);
            level.infoBots.push_back(bot);
        }
        // A fraction from 0 to 1 despite the field's name: a quarter is written 0.25, and 25 is
        // refused.
        level.drainOnKillPercent = row.Float("drainOnKillPercent", 0, 1);
        level.rewardWinMoney = row.Number("rewardWinMoney", kNonNegative);
        level.rewardWinExp = row.Number("rewardWinExp", kNonNegative);
        Done(row);
        out.infoLevels.push_back(level);
    }
    Done(root);
}

void LoadSpawnPlan(const Source& source, std::vector<LogicSpawnBot>& out) {
    File file(source, "ioSpawnPlan.json");
    const JsonReader root = file.Root();
    for (const JsonReader& row : root.Rows("logicSpawnBots", 1)) {
        LogicSpawnBot entry;
        entry.totalBot = row.Int("totalBot", 0);
        entry.minLvl = row.Int("minLvl", 1);
        // Bounded below by minLvl for the same reason as the battle royale groups: the range
        // cannot be reversed.
        entry.maxLvl = row.Int("maxLvl", entry.minLvl);
        entry.rewardExpOnKill = row.Number("rewardExpOnKill", kNonNegative);
        entry.rewardMoneyOnKill = row.Number("rewardMoneyOnKill", kNonNegative);
        Done(row);
        out.push_back(entry);
    }
    Done(root);
}

// Reads the slap ladder, the odds rows and the opponent's row number, the last checked against the
// rows actually read.
void LoadSlap(const Source& source, SlapData& out) {
    File file(source, "slap.json");
    const JsonReader root = file.Root();
    // At least one rung, each from 1 to INT32_MAX, so the cast to int32_t below cannot overflow.
    const std::vector<double> ladder = root.Numbers("levelEnemy", 1, 1, INT32_MAX);
    for (size_t k = 0; k < ladder.size(); ++k) {
        // Numbers yields doubles, so 2.5 gets this far; its floor is 2 and the mismatch refuses it
        // rather than rounding it.
        if (ladder[k] != std::floor(ladder[k]))
            root.Fail("levelEnemy", "entry " + std::to_string(k) + ": expected a whole number");
        out.levelEnemy.push_back(static_cast<int32_t>(ladder[k]));
    }
    for (const JsonReader& row : root.Rows("skillLevels", 1)) {
        const std::vector<double> percent = row.Numbers("percent", 3, 0, 100);
        if (percent.size() != 3) row.Fail("percent", "expected 3 chances (red, yellow, green)");
        const double sum = percent[0] + percent[1] + percent[2];
        // The tolerance absorbs binary rounding, not sloppy authoring: 33.3, 33.3 and 33.4 pass,
        // while three times 33.33 gives 99.99, is off by 0.01 and fails.
        if (std::fabs(sum - 100.0) > 1e-3)
            row.Fail("percent", "chances add up to " + std::to_string(sum) + ", not 100");
        Done(row);
        out.skillLevels.push_back(SkillLevel{{static_cast<float>(percent[0]), static_cast<float>(percent[1]),
                                              static_cast<float>(percent[2])}});
    }
    // Must follow the loop, since the upper bound is the last row: with 4 rows, 0 to 3 are
    // allowed.
    out.enemySkillLevel = root.Int("enemySkillLevel", 0, static_cast<int64_t>(out.skillLevels.size()) - 1);
    Done(root);
}

// Reads the wheel's sectors and makes sure at least one can be drawn.
void LoadWheel(const Source& source, std::vector<FortuneWheelSectorData>& out) {
    File file(source, "wheel.json");
    const JsonReader root = file.Root();
    double total = 0;
    for (const JsonReader& row : root.Rows("Sectors", 1)) {
        FortuneWheelSectorData sector;
        const std::string kind = row.String("TypeReward");
        if (!TryParse(kind, sector.TypeReward))
            row.Fail("TypeReward", "\"" + kind + "\" is not Gem, Money, ShardPet, Hair or Skin");
        // Money and Gem are amounts and may have fractions; the other three prizes are item ids or
        // counts.
        const bool counted = sector.TypeReward == TypeReward::Hair || sector.TypeReward == TypeReward::Skin ||
                             sector.TypeReward == TypeReward::ShardPet;
        // An item id or a shard count is turned into an integer, so it must be a whole number that fits.
        sector.RewardValue =
            row.Number("RewardValue", kNonNegative, counted ? INT32_MAX : JsonReader::kHighest);
        if (counted && sector.RewardValue != std::floor(sector.RewardValue))
            row.Fail("RewardValue", "must be a whole number for this prize");
        sector.Probability = row.Float("Probability", kNonNegative);
        Done(row);
        // No weight is negative, so the total is 0 only when each weight is. The weights need not
        // add up to 100, and a single sector may have 0.
        total += sector.Probability;
        out.push_back(sector);
    }
    Done(root);
    if (total <= 0)
        throw DataError(file.name, "Sectors", "Probability", "no sector can be won (all weights are 0)");
}

// Reads the boss ladder and the separate fixed stats of the tutorial boss.
void LoadBosses(const Source& source, std::vector<LevelBoss>& out, TutorialBossStats& tutorial) {
    File file(source, "bosses.json");
    const JsonReader root = file.Root();
    // An index of 4 needs 5 rows, hence the + 1: a shorter ladder would leave the tutorial without
    // its boss.
    std::vector<JsonReader> rows = root.Rows("levelBosses", kTutorialBoss + 1);
    for (size_t k = 0; k < rows.size(); ++k) {
        CheckId(rows[k], k);
        LevelBoss boss;
        boss.nameBoss = rows[k].String("nameBoss", false);
        boss.level = rows[k].Int("level", 1);
        boss.moneyReward = rows[k].Number("moneyReward", kNonNegative);
        boss.expReward = rows[k].Number("expReward", kNonNegative);
        // Only the lower bound is checked here. The upper one depends on the boss skills and is
        // left to CheckReferences.
        boss.idSkill = rows[k].Int("idSkill", 1);
        Done(rows[k]);
        out.push_back(boss);
    }
    const JsonReader first = root.Object("tutorialBoss");
    tutorial.hpMax = first.Number("hpMax", kPositive);
    tutorial.damage = first.Number("damage", kPositive);
    Done(first);
    Done(root);
}

// Shared by the table loader and ParseConfigTime, so both sources obey the same rules: all three
// times present, none negative, no unknown key.
Config_Time ReadConfigTime(const JsonReader& root) {
    Config_Time config;
    config.time_inter = root.Float("time_inter", kNonNegative);
    config.time_inter_afk = root.Float("time_inter_afk", kNonNegative);
    config.time_inter_btn = root.Float("time_inter_btn", kNonNegative);
    Done(root);
    return config;
}

// Keeps the raw text as well as the parsed values, so the set carries both forms of the same
// settings.
void LoadConfigTime(const Source& source, std::string& text, Config_Time& out) {
    File file(source, "Config_Time.json");
    text = file.text;
    out = ReadConfigTime(file.Root());
}

// The maps and actions PlayerControl binds; an asset without one leaves a control dead.
constexpr std::pair<const char*, const char*> kBoundActions[] = {
    {"PlayerMovement", "Movement"}, {"PlayerAction", "Dash"},    {"PlayerAction", "UseSkill"},
    {"MouseAndTouch", "Press"},     {"MouseAndTouch", "OnDrag"}, {"InputButton", "Money"},
    {"InputButton", "Exp"},         {"InputButton", "Shards"},   {"InputButton", "Gems"},
    {"InputButton", "ActiveCheat"},
};

// Stores the controls text unchanged and parses it only to check it; the parsed asset is dropped
// on return.
void LoadPlayerControl(const Source& source, std::string& out) {
    const std::string name = "PlayerControl.inputactions";
    JsonFaults faults(JsonFaults::Mode::StopAtFirst);
    out = source.Text(name, faults);
    std::unique_ptr<InputActionAsset> asset = InputActionAsset::Parse(out, name, faults);
    for (const auto& [map, action] : kBoundActions) {
        // The map is tested before its actions, because the next test calls through the pointer
        // this look-up returns.
        if (!asset->FindActionMap(map))
            throw DataError(name, "", "maps",
                            std::string("no map \"") + map + "\" (the player's controls read it)");
        if (!asset->FindActionMap(map)->FindAction(action))
            throw DataError(name, std::string("map \"") + map + "\"", "actions",
                            std::string("no action \"") + action + "\" (the player's controls read it)");
    }
}

// ----------------------------------------------------------------------------------------------------
// Ids of one table that point into another.

void CheckReferences(const AuthoredTables& t) {
    // The shop is checked against the first hero set only, while hands are checked against all
    // sets.
    const BodyData& hero = t.skin.brawnixBody.front();
    auto within = [](const char* file, std::string row, const char* field, size_t id, size_t count,
                     const std::string& what) {
        // Ids count from 0, so an id equal to the count is already outside: 4 hair models serve
        // ids 0 to 3.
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
    // Shop row k sells skill k + 1, so 3 skill items need at least 4 rows in skills.json; skill 0
    // has no shop row.
    for (size_t k = 0; k < t.shopData.data.Skill.size(); ++k)
        within("shop.json", "Skill row " + std::to_string(k), "id", k + 1, t.skillData.skillInfo.size(),
               "row in skills.json");
    // The counts must be equal, not merely sufficient, because a pet's id is its index in both
    // files.
    if (t.shopData.data.Pets.size() != t.pet.data->pet.size())
        throw DataError("shop.json", "Pets", "",
                        "has " + std::to_string(t.shopData.data.Pets.size()) + " items but pets.json has " +
                            std::to_string(t.pet.data->pet.size()) + " pets");
    // A hand id picks the hand model of every body set.
    auto hands = [&](const BodyData& body, const std::string& set) {
        // More models than hands is fine; fewer would leave some hand id without a model in this
        // set.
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
    // LoadBosses has ensured idSkill is at least 1, so the subtraction cannot go negative and wrap
    // in the cast. With 5 boss skills, 5 passes as index 4 and 6 fails.
    for (size_t k = 0; k < t.levelBosses.size(); ++k)
        within("bosses.json", "levelBosses row " + std::to_string(k), "idSkill",
               static_cast<size_t>(t.levelBosses[k].idSkill - 1), t.skillBossData.skillInfo.size(),
               "boss skill in bossSkills.json (ids start at 1)");
    // Only hair and skin prizes name a shop item; the others are amounts. LoadWheel has already
    // made these values whole and bounded, so the casts lose nothing.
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

// Loads each file into a local set and returns it only after the cross-checks, so a throw on the
// way discards all of it. Texts in texts replace the files of the same name.
AuthoredTables LoadAuthoredTables(const std::filesystem::path& folder, const TableTexts& texts) {
    const Source source{folder, texts};
    AuthoredTables t;
    LoadLevels(source, t.dataLevel);
    LoadLessons(source, t.dataLevel);
    LoadWeights(source, t.weightData);
    LoadSkills(source, t.skillData);
    LoadBossSkills(source, t.skillBossData);
    LoadHands(source, t.infoHands);
    LoadBodies(source, t.skin);
    LoadShop(source, t.shopData);
    LoadPets(source, t.pet);
    LoadDailyTasks(source, t.dataDailyTask);
    LoadNames(source, t.fakename, t.flags);
    LoadCountries(source, t.countries);
    LoadBattleRoyale(source, t.battleRoyaleData);
    LoadSpawnPlan(source, t.logicSpawnBots);
    LoadSlap(source, t.slap);
    LoadWheel(source, t.Sectors);
    LoadBosses(source, t.levelBosses, t.tutorialBoss);
    LoadConfigTime(source, t.config_time, t.config_Time);
    LoadPlayerControl(source, t.playerControl);
    // Stays last: it takes the first hero set and dereferences the pet rows, which exist only once
    // LoadBodies and LoadPets have succeeded.
    CheckReferences(t);
    return t;
}

// Turns a DataError into nullopt, so a bad text can be handled without a try block; the caller
// decides what to use instead.
std::optional<Config_Time> ParseConfigTime(const std::string& text, std::string* error) {
    try {
        JsonFaults faults(JsonFaults::Mode::StopAtFirst);
        const JsonDocument document = *JsonDocument::Parse(text, "Config_Time", faults);
        return ReadConfigTime(JsonReader(document, faults));
    } catch (const DataError& e) {
        // error may be null when the caller does not want the message, and it is left untouched on
        // success.
        if (error) *error = e.what();
        return std::nullopt;
    }
}
