/*
 * Parses good and bad text in both fault modes. With Gather a bad text gives no document and
 * leaves one fault in the list; with StopAtFirst the fault is thrown as a DataError. Place and
 * reason are checked apart, since a data author needs both to find the mistake.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/json/JsonDocument.h"

namespace {

struct BadText {
    const char* name;
    std::string text;
    // Row and field must match in full. For malformed text the row holds the line and column
    // instead.
    std::string row, field, problem;  // problem: a part of the reason
};

TEST(JsonDocument, TextThatCannotBeReadNamesWhereAndWhy) {
    const BadText cases[] = {
        {"malformed", "{\n \"a\": [1,,2]\n}", "line 2, column 10", "", "malformed JSON (syntax error"},
        {"empty", "", "line 1, column 1", "", "malformed JSON"},
        {"trailing text", "{} x", "line 1, column 4", "", "malformed JSON"},
        {"overflow in a row", "{\"Level\": [{\"exp\": 1}, {\"exp\": 1e400}]}", "Level row 1", "exp",
         "number 1e400 is out of range (line 1, column 32)"},
        {"negative overflow in a nested object", "{\"outer\": {\"inner\": {\"v\": -1e400}}}", "outer > inner",
         "v", "number -1e400 is out of range"},
        {"overflow in a list of numbers", "{\"ladder\": [1, 2, 1e999]}", "", "ladder",
         "entry 2: number 1e999 is out of range"},
        {"overflow at the top", "1e400", "", "", "number 1e400 is out of range"},
        {"key given twice", "{\"rows\": [{\"id\": 1, \"id\": 2}]}", "rows row 0", "id", "defined twice"},
        {"nested too deeply",
         std::string(JsonDocument::kMaxDepth + 1, '[') + std::string(JsonDocument::kMaxDepth + 1, ']'), "",
         "", "nested deeper than"},
    };
    for (const BadText& c : cases) {
        SCOPED_TRACE(c.name);
        JsonFaults faults(JsonFaults::Mode::Gather);
        EXPECT_FALSE(JsonDocument::Parse(c.text, "t.json", faults).has_value());
        // Asserted because front() needs an entry; it also rules out follow-up faults.
        ASSERT_EQ(faults.count(), 1u);
        const DataError& e = faults.list().front();
        EXPECT_EQ(e.file(), "t.json");
        EXPECT_EQ(e.row(), c.row);
        EXPECT_EQ(e.field(), c.field);
        EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
    }
}

TEST(JsonDocument, GoodTextParsesAndStopAtFirstThrowsTheFault) {
    JsonFaults faults(JsonFaults::Mode::StopAtFirst);
    // Exactly at the limit, so still accepted.
    const std::string deep =
        std::string(JsonDocument::kMaxDepth, '[') + std::string(JsonDocument::kMaxDepth, ']');
    // The key "a" appears twice but in different objects, which is no duplicate. A number too
    // small for a double, 1e-400, is accepted, unlike 1e400.
    for (const std::string& text : {std::string("{\"a\": [1, 2.5, \"x\", null, true], \"b\": {\"a\": 1}}"),
                                    std::string("{\"tiny\": 1e-400}"), deep}) {
        std::optional<JsonDocument> document = JsonDocument::Parse(text, "t.json", faults);
        ASSERT_TRUE(document.has_value()) << text;
        EXPECT_EQ(document->source(), "t.json");
    }
    try {
        JsonDocument::Parse("{\"a\": 1e400}", "t.json", faults);
        ADD_FAILURE() << "parsed";
    } catch (const DataError& e) {
        EXPECT_EQ(e.field(), "a");
    }
    // In this mode a file that cannot be opened throws as well.
    EXPECT_THROW(JsonDocument::Load("/nonexistent/t.json", "t.json", faults), DataError);
}

}  // namespace
