// Every field of every shipped table is required and typed: taking it away, or giving it a value of
// another kind, stops loading with an error that names the file, the row and that field.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "DataCopy.h"
#include "core/data/TableLoader.h"
#include "platform/json/DataError.h"

namespace {

using nlohmann::json;

const std::set<std::string> kOptional{"emission"};

// One field to spoil: the object that holds it, and the row label the loader gives that object.
struct Probe {
    json::json_pointer object;
    std::string row;
    std::string field;
};

std::string Child(const std::string& label, const std::string& name) {
    return label.empty() ? name : label + " > " + name;
}

// Each field once per (holding list, field name): one object of each array (its second, if any) is walked.
void Collect(const json& value, const json::json_pointer& at, const std::string& label,
             const std::string& list, std::set<std::pair<std::string, std::string>>& seen,
             std::vector<Probe>& out) {
    for (const auto& [key, child] : value.items()) {
        if (seen.insert({list, key}).second) out.push_back(Probe{at, label, key});
        if (child.is_object()) {
            Collect(child, at / key, Child(label, key), key, seen, out);
        } else if (child.is_array() && !child.empty() && child[0].is_object()) {
            const size_t k = child.size() > 1 ? 1 : 0;
            Collect(child[k], at / key / k, Child(label, key + " row " + std::to_string(k)), key, seen, out);
        }
    }
}

// A value of another kind than the shipped one.
json OtherKind(const json& value) {
    return value.is_string() ? json(12) : json("text");
}

class EveryField : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryField, MissingOrMistypedFieldsAreNamed) {
    const std::string file = GetParam();
    std::vector<Probe> probes;
    {
        brawnix_test::DataCopy copy;
        std::set<std::pair<std::string, std::string>> seen;
        Collect(copy.Read(file), json::json_pointer(), "", "", seen, probes);
    }
    ASSERT_FALSE(probes.empty());
    for (const Probe& probe : probes) {
        for (const bool remove : {true, false}) {
            if (remove && kOptional.count(probe.field)) continue;
            SCOPED_TRACE(probe.object.to_string() + "/" + probe.field + (remove ? " removed" : " mistyped"));
            brawnix_test::DataCopy copy;
            copy.Edit(file, [&](json& j) {
                json& holder = j[probe.object];
                if (remove) {
                    holder.erase(probe.field);
                } else {
                    holder[probe.field] = OtherKind(holder[probe.field]);
                }
            });
            try {
                LoadAuthoredTables(copy.path);
                ADD_FAILURE() << "loaded";
            } catch (const DataError& e) {
                EXPECT_EQ(e.file(), file) << e.what();
                EXPECT_EQ(e.row(), probe.row) << e.what();
                EXPECT_EQ(e.field(), probe.field) << e.what();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, EveryField,
                         ::testing::Values("levels.json", "lessons.json", "weights.json", "skills.json",
                                           "bossSkills.json", "hands.json", "bodies.json", "shop.json",
                                           "pets.json", "dailyTasks.json", "names.json", "countries.json",
                                           "battleRoyale.json", "ioSpawnPlan.json", "slap.json", "wheel.json",
                                           "bosses.json", "Config_Time.json"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
