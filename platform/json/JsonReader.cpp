/*
 * Reads typed fields out of one JSON object and reports each problem with its source, row and
 * field. Getters for required fields go through Need, check type and range, and return zero, empty
 * or null after a fault; the Read overloads wrap them in Optional, which writes to the caller's
 * variable only on success. Object and Rows make child readers with a longer row, Part and Parts
 * with a longer field path, and all report to the same JsonFaults. Readers point into the
 * document's tree, so the document must outlive them.
 */
#include "platform/json/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

using nlohmann::json;

namespace {

// Up to fifteen significant digits, so 0.1 prints as 0.1 and 5.0 as 5 in messages.
std::string Number(double value) {
    std::ostringstream out;
    out << std::setprecision(15) << value;
    return out.str();
}

std::string Range(double min, double max) {
    // Tested first because this range also ends at kHighest and would otherwise be worded "at
    // least" with kAboveZero printed as a number.
    if (min == JsonReader::kAboveZero && max == JsonReader::kHighest) return "above 0";
    if (min == JsonReader::kLowest) return "at most " + Number(max);
    if (max == JsonReader::kHighest) return "at least " + Number(min);
    return "between " + Number(min) + " and " + Number(max);
}

// lowest and highest are the limits of the type being read; a bound lying on one is left out of
// the text. With the int32 limits, 1 to INT32_MAX reads "at least 1".
std::string Range(int64_t min, int64_t max, int64_t lowest, int64_t highest) {
    if (min <= lowest) return "at most " + std::to_string(max);
    if (max >= highest) return "at least " + std::to_string(min);
    return "between " + std::to_string(min) + " and " + std::to_string(max);
}

}  // namespace

// The getters return an ordinary 0 or empty value after a fault, so failure is told by the fault
// count having grown, not by the value. On failure out keeps what it held, which lets callers
// preset a default.
template <typename T, typename Get>
bool JsonReader::Optional(std::string_view field, T& out, Get get) const {
    if (!Has(field)) return false;
    const size_t before = faults_->count();
    T value = get();
    if (faults_->count() != before) return false;
    out = std::move(value);
    return true;
}

JsonReader::JsonReader(const JsonDocument& document, JsonFaults& faults)
    : value_(&document.root()), source_(document.source()), faults_(&faults) {
    if (!value_->is_object()) {
        const json* root = value_;
        // Cleared before the fault is added: when faults are gathered the reader lives on, and its
        // getters then return defaults quietly instead of adding "missing" for each field.
        value_ = nullptr;
        Fail("", std::string("the text must hold a JSON object, found ") + KindOf(*root));
    }
}

// A null value makes a reader that yields defaults without new faults. path goes straight in front
// of field names, so it is either empty or ends in a dot.
JsonReader::JsonReader(const json* value, std::string source, std::string row, std::string path,
                       JsonFaults& faults)
    : value_(value),
      source_(std::move(source)),
      row_(std::move(row)),
      path_(std::move(path)),
      faults_(&faults) {}

// Integers and other numbers are worded apart: 2.0 is stored as a float, so where an integer is
// needed the message says "found a number".
const char* JsonReader::KindOf(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "an array";
        case json::value_t::string:
            return "a string";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        case json::value_t::number_float:
            return "a number";
        default:
            return "an unreadable value";
    }
}

std::string JsonReader::FieldPath(std::string_view field) const {
    // An empty field means the part itself, so the trailing dot goes: path "pos." gives "pos",
    // while field "x" gives "pos.x".
    if (field.empty() && !path_.empty()) return path_.substr(0, path_.size() - 1);
    return path_ + std::string(field);
}

void JsonReader::Fail(std::string_view field, const std::string& problem) const {
    faults_->Add(DataError(source_, row_, FieldPath(field), problem));
}

const json* JsonReader::Find(std::string_view field) const {
    if (!value_) return nullptr;
    // Noted whatever the value turns out to be, so a field of the wrong type is not reported a
    // second time as unknown.
    asked_.emplace(field);
    auto it = value_->find(field);
    return it == value_->end() ? nullptr : &*it;
}

// A field holding JSON null counts as present; the getter's type check then reports "found null"
// rather than "missing".
const json* JsonReader::Need(std::string_view field) const {
    if (!value_) return nullptr;
    const json* value = Find(field);
    if (!value) Fail(field, "missing");
    return value;
}

double JsonReader::Number(std::string_view field, double min, double max) const {
    const json* value = Need(field);
    if (!value) return 0;
    if (!value->is_number()) {
        Fail(field, std::string("expected a number, found ") + KindOf(*value));
        return 0;
    }
    const double number = value->get<double>();
    // Both bounds are allowed values. NaN compares false with everything, so only the isfinite
    // test can stop it.
    if (!std::isfinite(number) || number < min || number > max) {
        // The :: picks the formatting helper above; a plain Number here would name this method.
        Fail(field, "value " + ::Number(number) + " must be " + Range(min, max));
        return 0;
    }
    return number;
}

float JsonReader::Float(std::string_view field, double min, double max) const {
    const size_t before = faults_->count();
    const double number = Number(field, min, max);
    // Zero may be a genuine value, so the fault count decides whether Number failed.
    if (faults_->count() != before) return 0;
    // Converting a double beyond float's range is undefined behaviour, so 1e39 is a fault even if
    // the caller's range admits it.
    if (std::fabs(number) > std::numeric_limits<float>::max()) {
        Fail(field, "value " + ::Number(number) + " is too large for a float");
        return 0;
    }
    return static_cast<float>(number);
}

int64_t JsonReader::IntegerIn(std::string_view field, int64_t min, int64_t max, int64_t lowest,
                              int64_t highest) const {
    const json* value = Need(field);
    if (!value) return 0;
    if (!value->is_number_integer()) {
        Fail(field, std::string("expected an integer, found ") + KindOf(*value));
        return 0;
    }
    // The parser stores non-negative integers as unsigned, so 5 passes here, but
    // 9223372036854775808 would turn negative when read as int64_t.
    if (value->is_number_unsigned() && value->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) {
        Fail(field, "value " + std::to_string(value->get<uint64_t>()) + " is too large");
        return 0;
    }
    const int64_t number = value->get<int64_t>();
    // Narrows the caller's range to the target type. Int with a max of 5000000000 is held to
    // 2147483647, so 3000000000 becomes a fault instead of a wrapped number.
    min = std::max(min, lowest);
    max = std::min(max, highest);
    if (number < min || number > max) {
        Fail(field, "value " + std::to_string(number) + " must be " + Range(min, max, lowest, highest));
        return 0;
    }
    return number;
}

int64_t JsonReader::Integer(std::string_view field, int64_t min, int64_t max) const {
    return IntegerIn(field, min, max, INT64_MIN, INT64_MAX);
}

int32_t JsonReader::Int(std::string_view field, int64_t min, int64_t max) const {
    // IntegerIn has already held the result to the int32 limits, so the cast loses nothing.
    return static_cast<int32_t>(IntegerIn(field, min, max, INT32_MIN, INT32_MAX));
}

bool JsonReader::Bool(std::string_view field) const {
    const json* value = Need(field);
    if (!value) return false;
    if (!value->is_boolean()) {
        Fail(field, std::string("expected true or false, found ") + KindOf(*value));
        return false;
    }
    return value->get<bool>();
}

std::string JsonReader::String(std::string_view field, bool allowEmpty) const {
    const json* value = Need(field);
    if (!value) return {};
    if (!value->is_string()) {
        Fail(field, std::string("expected a string, found ") + KindOf(*value));
        return {};
    }
    std::string text = value->get<std::string>();
    if (!allowEmpty && text.empty()) {
        Fail(field, "must not be empty");
        return {};
    }
    return text;
}

// Checks only that the field is an array of at least minCount entries; the entries' own types are
// left to the caller. Null means a fault or an empty reader.
const json* JsonReader::Array(std::string_view field, size_t minCount) const {
    const json* value = Need(field);
    if (!value) return nullptr;
    if (!value->is_array()) {
        Fail(field, std::string("expected an array, found ") + KindOf(*value));
        return nullptr;
    }
    if (value->size() < minCount) {
        Fail(field,
             "has " + std::to_string(value->size()) + " entries, needs at least " + std::to_string(minCount));
        return nullptr;
    }
    return value;
}

// All or nothing: the first bad entry adds one fault and the result is empty, so entries after it
// go unchecked.
std::vector<std::string> JsonReader::Strings(std::string_view field, size_t minCount) const {
    std::vector<std::string> out;
    const json* array = Array(field, minCount);
    if (!array) return out;
    for (size_t k = 0; k < array->size(); ++k) {
        const json& entry = (*array)[k];
        if (!entry.is_string()) {
            Fail(field, "entry " + std::to_string(k) + ": expected a string, found " + KindOf(entry));
            return {};
        }
        out.push_back(entry.get<std::string>());
    }
    return out;
}

// Works like Strings: [1, 2, "x"] adds a fault for entry 2 and gives an empty vector, not the
// first two numbers.
std::vector<double> JsonReader::Numbers(std::string_view field, size_t minCount, double min,
                                        double max) const {
    std::vector<double> out;
    const json* array = Array(field, minCount);
    if (!array) return out;
    for (size_t k = 0; k < array->size(); ++k) {
        const json& entry = (*array)[k];
        if (!entry.is_number()) {
            Fail(field, "entry " + std::to_string(k) + ": expected a number, found " + KindOf(entry));
            return {};
        }
        const double number = entry.get<double>();
        if (!std::isfinite(number) || number < min || number > max) {
            Fail(field, "entry " + std::to_string(k) + ": value " + ::Number(number) + " must be " +
                            Range(min, max));
            return {};
        }
        out.push_back(number);
    }
    return out;
}

std::optional<size_t> JsonReader::Pick(std::string_view field,
                                       std::span<const std::string_view> names) const {
    const size_t before = faults_->count();
    const std::string text = String(field);
    // A reader with no value makes String return empty text without adding a fault, so the count
    // alone would let it through to be reported as an unknown value.
    if (faults_->count() != before || !value_) return std::nullopt;
    for (size_t k = 0; k < names.size(); ++k)
        if (names[k] == text) return k;
    std::string list;
    for (size_t k = 0; k < names.size(); ++k)
        list += (k == 0 ? "" : k + 1 == names.size() ? " or " : ", ") + std::string(names[k]);
    Fail(field, "unknown value \"" + text + "\" (expected " + list + ")");
    return std::nullopt;
}

// After a fault the result is 0, the same as choosing the first name, so when faults are gathered
// the caller must look there to tell them apart.
size_t JsonReader::Choice(std::string_view field, std::initializer_list<std::string_view> names) const {
    return Pick(field, std::span<const std::string_view>(names.begin(), names.size())).value_or(0);
}

bool JsonReader::Read(std::string_view field, double& out, double min, double max) const {
    return Optional(field, out, [&] { return Number(field, min, max); });
}

bool JsonReader::Read(std::string_view field, float& out, double min, double max) const {
    return Optional(field, out, [&] { return Float(field, min, max); });
}

bool JsonReader::Read(std::string_view field, int32_t& out, int64_t min, int64_t max) const {
    return Optional(field, out, [&] { return Int(field, min, max); });
}

bool JsonReader::Read(std::string_view field, uint32_t& out) const {
    // Read as 64 bits because the top of the range, 4294967295, does not fit an int32_t; the check
    // makes the cast exact.
    return Optional(field, out, [&] { return static_cast<uint32_t>(Integer(field, 0, UINT32_MAX)); });
}

bool JsonReader::Read(std::string_view field, bool& out) const {
    return Optional(field, out, [&] { return Bool(field); });
}

bool JsonReader::Read(std::string_view field, std::string& out) const {
    return Optional(field, out, [&] { return String(field); });
}

// Row "Arms row 2" and name "stats" give "Arms row 2 > stats"; with no row the name stands alone.
std::string JsonReader::Child(std::string_view name) const {
    return row_.empty() ? std::string(name) : row_ + " > " + std::string(name);
}

JsonReader JsonReader::Object(std::string_view field) const {
    const json* value = Need(field);
    if (value && !value->is_object()) {
        Fail(field, std::string("expected an object, found ") + KindOf(*value));
        value = nullptr;
    }
    // The field's name moves into the row and the path starts empty, so faults inside name the
    // field alone. After a fault the reader returned has no value.
    return JsonReader(value, source_, Child(FieldPath(field)), "", *faults_);
}

std::vector<JsonReader> JsonReader::Rows(std::string_view field, size_t minCount) const {
    std::vector<JsonReader> out;
    const json* array = Array(field, minCount);
    if (!array) return out;
    out.reserve(array->size());
    for (size_t k = 0; k < array->size(); ++k) {
        // Labelled by position in the JSON array, so skipped entries do not shift the numbers of
        // later rows.
        std::string label = Child(FieldPath(field) + " row " + std::to_string(k));
        const json& entry = (*array)[k];
        if (!entry.is_object()) {
            faults_->Add(
                DataError(source_, label, "", std::string("expected an object, found ") + KindOf(entry)));
            // When faults are gathered the bad entry is left out, so the result can be shorter
            // than the array, even than minCount, and its indexes may differ from the array's.
            continue;
        }
        out.push_back(JsonReader(&entry, source_, std::move(label), "", *faults_));
    }
    return out;
}

// Unlike Object, stays in the same row and lengthens the field path: Part("pos") reading "x"
// reports field "pos.x".
JsonReader JsonReader::Part(std::string_view field) const {
    const json* value = Need(field);
    if (value && !value->is_object()) {
        Fail(field, std::string("expected an object, found ") + KindOf(*value));
        value = nullptr;
    }
    return JsonReader(value, source_, row_, FieldPath(field) + ".", *faults_);
}

std::vector<JsonReader> JsonReader::Parts(std::string_view field, size_t minCount) const {
    std::vector<JsonReader> out;
    const json* array = Array(field, minCount);
    if (!array) return out;
    out.reserve(array->size());
    for (size_t k = 0; k < array->size(); ++k) {
        const std::string at = FieldPath(field) + "[" + std::to_string(k) + "]";
        const json& entry = (*array)[k];
        if (!entry.is_object()) {
            faults_->Add(
                DataError(source_, row_, at, std::string("expected an object, found ") + KindOf(entry)));
            continue;
        }
        // The index becomes part of the path, so "x" in the third entry of "points" is reported as
        // "points[2].x". As in Rows, entries that are not objects are left out.
        out.push_back(JsonReader(&entry, source_, row_, at + ".", *faults_));
    }
    return out;
}

// Call this after the last read: a key not yet looked up through this reader counts as unknown. It
// covers this object's own keys only, so child readers need their own call.
void JsonReader::CheckKnown() const {
    if (!value_) return;
    for (auto it = value_->begin(); it != value_->end(); ++it)
        if (!asked_.contains(it.key())) Fail(it.key(), "unknown field");
}
