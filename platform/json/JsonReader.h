#pragma once
// Typed, checked reads from one JSON object of a document. Every fault goes to the reader's JsonFaults as
// a DataError naming the source, the row and the field:
//
//   rows      Rows("Arms") reads a list of records, labelled "Arms row 12"; Object("invicibleBody") a nested
//             record, "invicibleBody"; deeper records join with " > " ("infoLevels row 2 > infoBots row 1").
//             Rename gives a record a label of its own (a recipe's name, an action's map and name).
//   fields    the key read; inside a record, Part and Parts read nested objects whose fields carry the path
//             ("layers[0].envelope.attack").
//
// A required read of a missing or wrong field reports it and gives a fallback (0, "", empty); a reader that
// gathers faults checks their count before it keeps what it read. Read(field, out) is the optional form:
// out is left as it was when the field is absent or bad. CheckKnown, called once the reads are done,
// reports every key nobody asked for (nearly always a typo). A reader on a value that is not an object
// (reported where it was found) reads nothing and reports nothing more.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/JsonDocument.h"
#include "platform/json/JsonFaults.h"

class JsonReader {
public:
    static constexpr double kLowest = std::numeric_limits<double>::lowest();
    static constexpr double kHighest = std::numeric_limits<double>::max();
    // As a minimum: the value must be above 0.
    static constexpr double kAboveZero = std::numeric_limits<double>::min();

    // The document's root, which must be an object.
    JsonReader(const JsonDocument& document, JsonFaults& faults);

    // "an object", "a string", "an integer", "a number" ... for messages.
    static const char* KindOf(const nlohmann::json& value);

    const std::string& source() const { return source_; }
    const std::string& row() const { return row_; }
    // Whether the reader stands on an object (false after a reported fault).
    bool valid() const { return value_ != nullptr; }
    JsonFaults& faults() const { return *faults_; }

    void Rename(std::string row) { row_ = std::move(row); }

    // Asks for the field: it counts as known. Null when absent.
    const nlohmann::json* Find(std::string_view field) const;
    bool Has(std::string_view field) const { return Find(field) != nullptr; }

    double Number(std::string_view field, double min = kLowest, double max = kHighest) const;
    float Float(std::string_view field, double min = kLowest, double max = kHighest) const;
    int64_t Integer(std::string_view field, int64_t min = INT64_MIN, int64_t max = INT64_MAX) const;
    int32_t Int(std::string_view field, int64_t min = INT32_MIN, int64_t max = INT32_MAX) const;
    bool Bool(std::string_view field) const;
    std::string String(std::string_view field, bool allowEmpty = true) const;
    std::vector<std::string> Strings(std::string_view field, size_t minCount = 0) const;
    std::vector<double> Numbers(std::string_view field, size_t minCount = 0, double min = kLowest,
                                double max = kHighest) const;
    // The index of the field's text among names; nullopt (reported) when it is none of them.
    std::optional<size_t> Pick(std::string_view field, std::span<const std::string_view> names) const;
    // The same with 0 as the fallback.
    size_t Choice(std::string_view field, std::initializer_list<std::string_view> names) const;

    // Optional fields: true when present and good (out set), false otherwise (out untouched).
    bool Read(std::string_view field, double& out, double min = kLowest, double max = kHighest) const;
    bool Read(std::string_view field, float& out, double min = kLowest, double max = kHighest) const;
    bool Read(std::string_view field, int32_t& out, int64_t min = INT32_MIN, int64_t max = INT32_MAX) const;
    bool Read(std::string_view field, uint32_t& out) const;
    bool Read(std::string_view field, bool& out) const;
    bool Read(std::string_view field, std::string& out) const;
    template <typename E>
    bool Read(std::string_view field, std::initializer_list<std::pair<std::string_view, E>> choices,
              E& out) const;

    // A nested record, labelled "<this row> > <field>" (the field alone at the root).
    JsonReader Object(std::string_view field) const;
    // A list of records, labelled "<field> row <index>" after this row. Entries that are not objects are
    // reported and left out.
    std::vector<JsonReader> Rows(std::string_view field, size_t minCount = 0) const;
    // A nested object of this record; its fields are reported as "<field>.<key>".
    JsonReader Part(std::string_view field) const;
    // A list of objects of this record, each reported as "<field>[<index>]"; entries that are not objects
    // are reported and left out.
    std::vector<JsonReader> Parts(std::string_view field, size_t minCount = 0) const;

    // Reports every key of this object that was never asked for.
    void CheckKnown() const;

    // A fault of this record's field ("" for the record itself).
    void Fail(std::string_view field, const std::string& problem) const;
    // The path a field of this reader is reported under.
    std::string FieldPath(std::string_view field) const;

private:
    JsonReader(const nlohmann::json* value, std::string source, std::string row, std::string path,
               JsonFaults& faults);
    const nlohmann::json* Need(std::string_view field) const;
    const nlohmann::json* Array(std::string_view field, size_t minCount) const;
    int64_t IntegerIn(std::string_view field, int64_t min, int64_t max, int64_t lowest,
                      int64_t highest) const;
    std::string Child(std::string_view name) const;
    template <typename T, typename Get>
    bool Optional(std::string_view field, T& out, Get get) const;

    const nlohmann::json* value_;
    std::string source_;
    std::string row_;
    std::string path_;  // "" or "layers[0].envelope."
    JsonFaults* faults_;
    // The keys asked for so far; reading is logically const.
    mutable std::set<std::string, std::less<>> asked_;
};

template <typename E>
bool JsonReader::Read(std::string_view field, std::initializer_list<std::pair<std::string_view, E>> choices,
                      E& out) const {
    if (!Has(field)) return false;
    std::vector<std::string_view> names;
    for (const auto& choice : choices)
        names.push_back(choice.first);
    const std::optional<size_t> index = Pick(field, names);
    if (!index) return false;
    out = (choices.begin() + *index)->second;
    return true;
}
