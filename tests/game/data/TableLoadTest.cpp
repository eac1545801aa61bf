/*
 * Spoils one thing at a time in a copy of the data folder and checks that loading it reports the
 * right file, row, field and reason. Cases() pairs each spoil with the error it must give, and
 * BadDataNamesFileRowAndField applies each to a fresh DataCopy and compares the DataError it
 * catches. The other tests load the untouched folder, pass a table as text, check what a failed
 * load leaves behind in DataController, and parse the pacing values from a string.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <nlohmann/json.hpp>

#include "DataCopy.h"
#include "core/data/DataController.h"
#include "core/data/TableLoader.h"
#include "platform/json/DataError.h"

namespace {

namespace fs = std::filesystem;
using brawnix_test::DataCopy;
using nlohmann::json;

// The file's text with its first `from` replaced by `to` (for spoils a JSON writer cannot make).
void Replace(const DataCopy& d, const std::string& file, const std::string& from, const std::string& to) {
    // Works on raw text because a parsed and rewritten document could not hold a duplicate key or
    // a number such as 1e400.
    std::ifstream in(d.path / file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find(from);
    // A fatal assertion leaves just this function; the caller carries on with the file unspoiled
    // and then reports "loaded" as well.
    ASSERT_NE(at, std::string::npos) << from;
    d.WriteText(file, text.replace(at, from.size(), to));
}

// One way to spoil the folder and the error it must cause. File, row and field are compared
// exactly, so an empty row or field means the error must carry none.
struct BadData {
    const char* name;
    std::function<void(const DataCopy&)> spoil;
    std::string file, row, field, problem;  // problem: a part of the reason
};

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
const std::vector<BadData>& Cases() {
    static const std::vector<BadData> cases{
        {"missing file", [](const DataCopy& d) { fs::remove(d.path / "skills.json"); }, "skills.json", "", "",
         "cannot open"},
        {"malformed JSON",
         [](const DataCopy& d) {
             // The second comma is the first character that cannot be parsed: it stands on the
             // third line after two spaces, the quoted key, a colon, a space, the 1 and the first
             // comma, which makes column 21.
             d.WriteText("levels.json", "{\n \"Level\": [\n  {\"expRequired\": 1,,}\n ]\n}\n");
         },
         "levels.json", "line 3, column 21", "", "malformed JSON"},
        {"missing field",
         [](const DataCopy& d) { d.Edit("lessons.json", [](json& j) { j["Arms"][12].erase("price"); }); },
         "lessons.json", "Arms row 12", "price", "missing"},
        {"wrong type",
         [](const DataCopy& d) { d.Edit("dailyTasks.json", [](json& j) { j["data"][3]["goal"] = "ten"; }); },
         "dailyTasks.json", "data row 3", "goal", "expected a number, found a string"},
        {"fraction where a whole number belongs",
         [](const DataCopy& d) {
             // The row label grows with the nesting: each list adds "name row index", joined by "
             // > ".
             d.Edit("battleRoyale.json",
                    [](json& j) { j["infoLevels"][2]["infoBots"][1]["totalBot"] = 1.5; });
         },
         "battleRoyale.json", "infoLevels row 2 > infoBots row 1", "totalBot",
         "expected an integer, found a number"},
        {"row that is not an object",
         [](const DataCopy& d) { d.Edit("pets.json", [](json& j) { j["pet"][1] = 5; }); }, "pets.json",
         "pet row 1", "", "expected an object, found an integer"},
        {"value out of range",
         [](const DataCopy& d) { d.Edit("shop.json", [](json& j) { j["Skin"][2]["canBuyWithGem"] = 2; }); },
         "shop.json", "Skin row 2", "canBuyWithGem", "must be between 0 and 1"},
        {"zero where a value above 0 belongs",
         [](const DataCopy& d) { d.Edit("weights.json", [](json& j) { j["Weight"][3]["Bonus"] = 0; }); },
         "weights.json", "Weight row 3", "Bonus", "value 0 must be above 0"},
        {"lesson tables of unequal length",
         [](const DataCopy& d) {
             // Dropping the last Body row leaves that list one shorter than the others, so the
             // error names the list and no single row.
             d.Edit("lessons.json", [](json& j) { j["Body"].erase(j["Body"].size() - 1); });
         },
         "lessons.json", "Body", "", "must be of one length"},
        {"ids out of order",
         [](const DataCopy& d) {
             // After the swap row 1 holds id 2, while an id must equal the index of its row.
             d.Edit("skills.json", [](json& j) { std::swap(j["skillInfo"][1], j["skillInfo"][2]); });
         },
         "skills.json", "skillInfo row 1", "id", "is 2, expected 1"},
        {"first hand above level 0",
         [](const DataCopy& d) {
             d.Edit("hands.json", [](json& j) { j["infoHands"][0]["levelHands"] = 1; });
         },
         "hands.json", "infoHands row 0", "levelHands", "from level 0"},
        {"unknown prize kind",
         [](const DataCopy& d) {
             d.Edit("wheel.json", [](json& j) { j["Sectors"][4]["TypeReward"] = "Car"; });
         },
         "wheel.json", "Sectors row 4", "TypeReward", "\"Car\""},
        {"bad colour in a model",
         [](const DataCopy& d) {
             d.Edit("bodies.json",
                    [](json& j) { j["invicibleBody"]["shoes"][1]["shapes"][0]["color"] = "blue"; });
         },
         "bodies.json", "invicibleBody > shoes row 1 > shapes row 0", "color", "not a colour"},
        {"part on a bone the skeleton lacks",
         [](const DataCopy& d) {
             d.Edit("bodies.json",
                    [](json& j) { j["brawnixBody"][1]["hair"][3]["shapes"][0]["bone"] = "Tail"; });
         },
         "bodies.json", "brawnixBody row 1 > hair row 3 > shapes row 0", "bone", "\"Tail\""},
        {"shop hair without a model",
         [](const DataCopy& d) {
             d.Edit("shop.json", [](json& j) {
                 // The new row copies the last one, takes the next free id and gets its own icon,
                 // so ids stay in order and the icon list grows along with it. What remains wrong
                 // is that no hair model matches id 12.
                 json extra = j["Hair"].back();
                 extra["id"] = j["Hair"].size();
                 j["Hair"].push_back(extra);
                 j["ic_Hair"].push_back("ic_Hair_extra");
             });
         },
         "shop.json", "Hair row 12", "id", "no hair model"},
        {"no dash",
         [](const DataCopy& d) {
             // No single row is at fault when a required skill is absent, so the label is the list
             // without an index.
             d.Edit("skills.json", [](json& j) { j["skillInfo"][0]["name"] = "Sprint"; });
         },
         "skills.json", "skillInfo", "name", "\"Dash\""},
        {"number beyond a double",
         [](const DataCopy& d) {
             // The largest double is about 1.8e308, so 1e400 has no finite value. The reason must
             // quote the number as written in the file and give its line.
             Replace(d, "levels.json", "\"expRequired\": 92.4", "\"expRequired\": 1e400");
         },
         "levels.json", "Level row 3", "expRequired", "number 1e400 is out of range (line 16"},
        {"number beyond a double in a list of numbers",
         [](const DataCopy& d) { Replace(d, "slap.json", "\"levelEnemy\": [", "\"levelEnemy\": [-1e999, "); },
         "slap.json", "", "levelEnemy", "entry 0: number -1e999 is out of range"},
        {"prize id far beyond any integer",
         [](const DataCopy& d) {
             // Unlike 1e400 this is a finite double, so it parses and has to be stopped by the
             // range check, whose upper end is the largest 32-bit signed integer.
             d.Edit("wheel.json", [](json& j) { j["Sectors"][7]["RewardValue"] = 1e308; });
         },
         "wheel.json", "Sectors row 7", "RewardValue", "must be between 0 and 2147483647"},
        {"key no loader reads",
         [](const DataCopy& d) {
             // The row keeps its own keys, so nothing is missing and the load must fail on the
             // extra key alone.
             d.Edit("bosses.json", [](json& j) { j["levelBosses"][2]["moneyRewrd"] = 5; });
         },
         "bosses.json", "levelBosses row 2", "moneyRewrd", "unknown field"},
        {"tutorial boss that cannot hurt",
         [](const DataCopy& d) { d.Edit("bosses.json", [](json& j) { j["tutorialBoss"]["damage"] = 0; }); },
         "bosses.json", "tutorialBoss", "damage", "must be above 0"},
        {"no tutorial boss",
         [](const DataCopy& d) { d.Edit("bosses.json", [](json& j) { j.erase("tutorialBoss"); }); },
         "bosses.json", "", "tutorialBoss", "missing"},
        {"key given twice",
         [](const DataCopy& d) {
             // A parsed JSON object keeps one value per key, so the second "reward" has to be put
             // in as text.
             Replace(d, "levels.json", "\"reward\": 108", "\"reward\": 108, \"reward\": 9");
         },
         "levels.json", "Level row 3", "reward", "defined twice"},
        {"missing input asset", [](const DataCopy& d) { fs::remove(d.path / "PlayerControl.inputactions"); },
         "PlayerControl.inputactions", "", "", "cannot open"},
        {"malformed input asset",
         [](const DataCopy& d) {
             // The text is 26 characters long and stops where another key is due, so the error
             // points one past its end, at column 27.
             d.WriteText("PlayerControl.inputactions", "{\"name\": \"PlayerControl\", ");
         },
         "PlayerControl.inputactions", "line 1, column 27", "", "malformed JSON"},
        {"number beyond a double in the input asset",
         [](const DataCopy& d) {
             Replace(d, "PlayerControl.inputactions", "\"initialStateCheck\": false",
                     "\"initialStateCheck\": 1e400");
         },
         "PlayerControl.inputactions", "maps row 0 > actions row 0", "initialStateCheck", "out of range"},
        {"input binding to an unknown control",
         [](const DataCopy& d) { Replace(d, "PlayerControl.inputactions", "<Keyboard>/w", "<Keyboard>/ww"); },
         "PlayerControl.inputactions", "map \"PlayerMovement\", action \"Movement\"",
         "bindings[0].parts[0].path", "unknown control"},
        {"input asset without an action the controls bind",
         [](const DataCopy& d) {
             // The asset stays well formed; it fails because the controls look up "Dash" by name.
             // The error therefore names the map that lacks it and the field "actions".
             Replace(d, "PlayerControl.inputactions", "\"name\": \"Dash\"", "\"name\": \"Dodge\"");
         },
         "PlayerControl.inputactions", "map \"PlayerAction\"", "actions", "no action \"Dash\""},
        {"missing pacing value",
         [](const DataCopy& d) {
             // Replaces the whole file with two of its three values, leaving out time_inter_btn.
             d.WriteText("Config_Time.json", R"({"time_inter": 90, "time_inter_afk": 30})");
         },
         "Config_Time.json", "", "time_inter_btn", "missing"},
    };
    return cases;
}

// The baseline for the spoiled cases: if the shipped folder itself failed to load, their errors
// would say nothing about the spoils.
TEST(TableLoad, ShippedTablesLoad) {
    EXPECT_NO_THROW(LoadAuthoredTables(DataController::DefaultFolder()));
}

TEST(TableLoad, BadDataNamesFileRowAndField) {
    for (const BadData& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new copy for each case keeps one spoil from hiding behind the error of an earlier one.
        DataCopy copy;
        c.spoil(copy);
        try {
            LoadAuthoredTables(copy.path);
            // Not fatal, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), c.file);
            EXPECT_EQ(e.row(), c.row);
            EXPECT_EQ(e.field(), c.field);
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
            const std::string line = e.what();
            // Searching backwards from position 0 can match just there, so this asks whether the
            // message starts with the file name.
            EXPECT_EQ(line.rfind(c.file + ": ", 0), 0u) << line;
            if (!c.row.empty()) {
                EXPECT_NE(line.find(c.row), std::string::npos) << line;
            }
            if (!c.field.empty()) {
                EXPECT_NE(line.find("field \"" + c.field + "\""), std::string::npos) << line;
            }
        }
    }
}

TEST(TableLoad, ATableGivenAsTextReplacesTheFoldersCopy) {
    try {
        // The folder's own bosses.json is good, so an error about levelBosses shows that the given
        // text was used in its place.
        LoadAuthoredTables(DataController::DefaultFolder(), {{"bosses.json", R"({"levelBosses": 3})"}});
        ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
        EXPECT_EQ(e.file(), "bosses.json");
        EXPECT_EQ(e.field(), "levelBosses");
        EXPECT_NE(e.problem().find("expected an array"), std::string::npos) << e.what();
    }
}

TEST(TableLoad, AFailedLoadKeepsTheTablesInForceAndReturnsTheMessage) {
    // Puts good tables in force first; success is reported as an empty optional, failure as the
    // message.
    ASSERT_EQ(DataController::LoadTables(), std::nullopt);
    // The address is kept, not the contents: after the failed load the very same object must still
    // be served.
    const AuthoredTables* before = &DataController::Tables();
    DataCopy copy;
    copy.Edit("lessons.json", [](json& j) { j["Magic"][0]["bonusStat"] = "strong"; });
    const std::optional<std::string> error = DataController::LoadTables(copy.path);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error,
              "[data] lessons.json: Magic row 0: field \"bonusStat\": expected a number, found a string");
    EXPECT_EQ(&DataController::Tables(), before);
    // With the whole folder absent, the error names levels.json. value() throws if this load
    // succeeds, which also fails the test.
    EXPECT_EQ(
        DataController::LoadTables(copy.path / "nowhere").value().rfind("[data] levels.json: cannot open", 0),
        0u);
}

TEST(TableLoad, ConfigTimeText) {
    const std::optional<Config_Time> config =
        ParseConfigTime(R"({"time_inter": 100, "time_inter_afk": 50.5, "time_inter_btn": 30})");
    ASSERT_TRUE(config.has_value());
    // All three numbers are exact in binary, so plain equality holds for floats.
    EXPECT_EQ(config->time_inter, 100.0f);
    EXPECT_EQ(config->time_inter_afk, 50.5f);
    EXPECT_EQ(config->time_inter_btn, 30.0f);
    std::string error;
    // The error pointer is optional, as the first call shows; when given, it receives the reason
    // for the empty result.
    EXPECT_FALSE(ParseConfigTime(R"({"time_inter": "soon"})", &error).has_value());
    EXPECT_NE(error.find("time_inter"), std::string::npos) << error;
    EXPECT_FALSE(ParseConfigTime("not json", &error).has_value());
    EXPECT_NE(error.find("malformed JSON"), std::string::npos) << error;
}

}  // namespace
