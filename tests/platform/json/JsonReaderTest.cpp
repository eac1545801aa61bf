/*
 * Reads one shared JSON text through JsonReader and checks the fault a bad read reports, the value
 * a good read returns and what an optional read leaves behind. A reader hands out further readers
 * for rows and nested objects, and their faults end up in the JsonFaults given to the root. Keys
 * count as known once asked for, so CheckKnown belongs after the reads.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/json/JsonDocument.h"
#include "platform/json/JsonReader.h"

namespace {

// Holds the edge values the tests need: 1e300 fits a double but not a float, huge is the largest
// unsigned 64-bit integer, price is a number in row 0 and text in row 1, and the second entry of
// mixed is no object. A new key here must also be asked for in the good-reads test, or its
// CheckKnown will report it.
constexpr const char* kText = R"({
  "count": 3, "ratio": 0.5, "big": 1e300, "huge": 18446744073709551615, "name": "Arms", "empty": "",
  "on": true, "tags": ["a", "b"], "steps": [1, 2.5], "kind": "saw",
  "rows": [{"id": 0, "price": 10}, {"id": 1, "price": "ten"}], "mixed": [{}, 7],
  "inner": {"deep": {"v": -1}},
  "layers": [{"envelope": {"attack": "fast"}}]
})";

// faults stands first because the initializer of document uses it. The text parses without a
// fault, so a test starts with an empty list.
struct Document {
    JsonFaults faults{JsonFaults::Mode::Gather};
    JsonDocument document = *JsonDocument::Parse(kText, "t.json", faults);
};

struct BadRead {
    const char* name;
    // The value read is dropped; only the fault it leaves matters.
    std::function<void(const JsonReader&)> read;
    std::string row, field, problem;  // problem: a part of the reason
};

TEST(JsonReader, EveryBadReadNamesTheRowAndTheField) {
    // Rows and Object start a new record, so their path goes into the row, as in "inner > deep".
    // Parts and Part stay in the same record and lengthen the field instead, as in
    // "layers[0].envelope.attack". The second argument of Strings and Numbers is the least number
    // of entries; the two after it in Numbers bound the values, so 2.5 fails against 0 to 2.
    const BadRead cases[] = {
        {"missing", [](const JsonReader& r) { r.Number("nope"); }, "", "nope", "missing"},
        {"wrong kind", [](const JsonReader& r) { r.Number("name"); }, "", "name",
         "expected a number, found a string"},
        {"fraction for an integer", [](const JsonReader& r) { r.Int("ratio"); }, "", "ratio",
         "expected an integer, found a number"},
        {"below the minimum", [](const JsonReader& r) { r.Int("count", 5); }, "", "count",
         "value 3 must be at least 5"},
        {"outside a range", [](const JsonReader& r) { r.Number("ratio", 1, 2); }, "", "ratio",
         "value 0.5 must be between 1 and 2"},
        {"zero is not above zero", [](const JsonReader& r) { r.Number("inner", JsonReader::kAboveZero); }, "",
         "inner", "expected a number, found an object"},
        {"beyond a float", [](const JsonReader& r) { r.Float("big"); }, "", "big", "too large for a float"},
        {"beyond a 32-bit integer", [](const JsonReader& r) { r.Int("huge"); }, "", "huge", "too large"},
        {"empty text", [](const JsonReader& r) { r.String("empty", false); }, "", "empty",
         "must not be empty"},
        {"not a boolean", [](const JsonReader& r) { r.Bool("count"); }, "", "count",
         "expected true or false"},
        {"list too short", [](const JsonReader& r) { r.Strings("tags", 3); }, "", "tags",
         "has 2 entries, needs at least 3"},
        {"entry of a list", [](const JsonReader& r) { r.Numbers("steps", 0, 0, 2); }, "", "steps",
         "entry 1: value 2.5 must be between 0 and 2"},
        {"unknown choice",
         [](const JsonReader& r) {
             r.Choice("kind", {"sine", "square", "triangle"});
         },
         "", "kind", "unknown value \"saw\" (expected sine, square or triangle)"},
        {"field of a row", [](const JsonReader& r) { r.Rows("rows")[1].Number("price"); }, "rows row 1",
         "price", "expected a number"},
        {"row that is not an object", [](const JsonReader& r) { r.Rows("mixed"); }, "mixed row 1", "",
         "expected an object, found an integer"},
        {"nested record", [](const JsonReader& r) { r.Object("inner").Object("deep").Int("v", 0); },
         "inner > deep", "v", "value -1 must be at least 0"},
        {"renamed record",
         [](const JsonReader& r) {
             JsonReader row = r.Rows("rows")[0];
             // The new name replaces "rows row 0" in faults reported after this call.
             row.Rename("item \"zero\"");
             row.String("id");
         },
         "item \"zero\"", "id", "expected a string"},
        {"field of a part",
         [](const JsonReader& r) { r.Parts("layers")[0].Part("envelope").Float("attack"); }, "",
         "layers[0].envelope.attack", "expected a number, found a string"},
        {"unknown key", [](const JsonReader& r) { r.Rows("rows")[0].CheckKnown(); }, "rows row 0", "id",
         "unknown field"},
    };
    for (const BadRead& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list for each case, so front() below belongs to this read.
        Document d;
        const JsonReader root(d.document, d.faults);
        c.read(root);
        ASSERT_FALSE(d.faults.empty());
        // Only the first fault is compared, since a read may leave several: CheckKnown on an
        // unread row has both id and price to report.
        const DataError& e = d.faults.list().front();
        EXPECT_EQ(e.file(), "t.json");
        EXPECT_EQ(e.row(), c.row);
        EXPECT_EQ(e.field(), c.field);
        EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
        if (!c.row.empty()) {
            EXPECT_NE(std::string(e.what()).find(c.row), std::string::npos) << e.what();
        }
    }
}

TEST(JsonReader, GoodReadsGiveTheValuesAndAskedKeysAreKnown) {
    Document d;
    const JsonReader root(d.document, d.faults);
    EXPECT_EQ(root.Int("count", 0, 10), 3);
    EXPECT_EQ(root.Float("ratio", JsonReader::kAboveZero), 0.5f);
    EXPECT_EQ(root.Number("big"), 1e300);
    EXPECT_EQ(root.String("name", false), "Arms");
    EXPECT_TRUE(root.Bool("on"));
    EXPECT_EQ(root.Strings("tags", 2), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(root.Numbers("steps"), (std::vector<double>{1, 2.5}));
    // Choice returns the position in the list it is given, here 1 for "saw".
    EXPECT_EQ(root.Choice("kind", {"sine", "saw"}), 1u);
    // This read leaves the one fault that the counts below expect.
    EXPECT_EQ(root.Rows("mixed").size(), 1u) << "the entry that is not an object is reported and left out";
    const std::vector<JsonReader> rows = root.Rows("rows");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].row(), "rows row 0");
    EXPECT_EQ(rows[0].Int("id"), 0);
    EXPECT_EQ(rows[0].Number("price"), 10);
    // Both keys of the row, id and price, were asked for through this reader, so nothing is added.
    rows[0].CheckKnown();
    EXPECT_EQ(d.faults.count(), 1u) << d.faults.list().back().what();
    // Has counts as asking. These four keys are the ones not read above, and without the calls
    // CheckKnown would report them.
    root.Has("empty");
    root.Has("huge");
    root.Has("inner");
    root.Has("layers");
    root.CheckKnown();
    EXPECT_EQ(d.faults.count(), 1u) << d.faults.list().back().what();
}

TEST(JsonReader, OptionalReadsLeaveTheValueAloneWhenAbsentOrBad) {
    Document d;
    const JsonReader root(d.document, d.faults);
    // 9 does not occur in the text, so a target still at 9 was not written.
    float ratio = 9, absent = 9, bad = 9;
    EXPECT_TRUE(root.Read("ratio", ratio));
    EXPECT_FALSE(root.Read("nope", absent));
    EXPECT_FALSE(root.Read("name", bad));
    EXPECT_EQ(ratio, 0.5f);
    EXPECT_EQ(absent, 9.0f);
    EXPECT_EQ(bad, 9.0f);
    uint32_t seed = 1;
    // The value is far above 4294967295, the most a uint32_t holds, and must be refused rather
    // than cut down to fit.
    EXPECT_FALSE(root.Read("huge", seed));
    EXPECT_EQ(seed, 1u);
    enum class Wave { Sine, Saw } wave = Wave::Sine;
    // This form takes pairs of text and value and stores the value paired with the text found.
    EXPECT_TRUE(root.Read("kind", {{"sine", Wave::Sine}, {"saw", Wave::Saw}}, wave));
    EXPECT_EQ(wave, Wave::Saw);
    // The two faults are the text read as a float and the number too large for the seed.
    ASSERT_EQ(d.faults.count(), 2u) << "absent fields are no fault";
}

// The first half shows that a good read passes in strict mode and a bad one throws. The second
// wraps a reader around an array: the fault is recorded once, when the reader is made or first
// used.
TEST(JsonReader, StopAtFirstThrowsAndARootThatIsNoObjectIsAFault) {
    JsonFaults strict(JsonFaults::Mode::StopAtFirst);
    const JsonDocument document = *JsonDocument::Parse(kText, "t.json", strict);
    const JsonReader root(document, strict);
    EXPECT_EQ(root.Int("count"), 3);
    EXPECT_THROW(root.Number("name"), DataError);

    JsonFaults gather(JsonFaults::Mode::Gather);
    const JsonDocument list = *JsonDocument::Parse("[1]", "t.json", gather);
    const JsonReader none(list, gather);
    EXPECT_FALSE(none.valid());
    // A reader without an object gives zero for a number instead of failing.
    EXPECT_EQ(none.Number("any"), 0.0);
    none.CheckKnown();
    ASSERT_EQ(gather.count(), 1u) << "a reader on no object reports nothing more";
    EXPECT_NE(gather.list()[0].problem().find("found an array"), std::string::npos);
}

}  // namespace
