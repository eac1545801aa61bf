/*
 * Looks up a field in one JSON object, checks its type first and its limits second, and throws on
 * the first mismatch. A read begins at a row built on the file's root; Object and Rows then hand
 * out rows for nested objects, each carrying a longer label, so a failure deep inside still tells
 * where it is. Rows point into the parsed JSON and do not own it, so the root document must
 * outlive them and stay unmodified.
 */
#include "core/data/TableRow.h"

#include <cmath>
#include <sstream>

#include "core/data/DataError.h"

namespace {

// "a number", "a string", ... for messages.
std::string Kind(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number";
        default:
            return "an unreadable value";
    }
}

// Default stream formatting keeps six significant digits, so 1234567 appears in a message as
// 1.23457e+06.
std::string Number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Limits equal to the sentinel constants count as open ends and are left out of the wording. The
// above-zero case is tested first, as it would otherwise print "at least 2.22507e-308".
std::string Range(double min, double max) {
    if (min == TableRow::kAboveZero && max == TableRow::kHighest) return "above 0";
    if (min == TableRow::kLowest) return "at most " + Number(max);
    if (max == TableRow::kHighest) return "at least " + Number(min);
    return "between " + Number(min) + " and " + Number(max);
}

}  // namespace

// file_ and value_ are set before the body runs, so Fail can already name the file here.
TableRow::TableRow(const std::string& file, const nlohmann::json& root) : file_(file), value_(&root) {
    if (!root.is_object()) Fail("", "the file must hold a JSON object, found " + Kind(root));
}

// Does not check that value is an object; Object and Rows do so before they call it.
TableRow::TableRow(const std::string& file, std::string label, const nlohmann::json& value)
    : file_(file), label_(std::move(label)), value_(&value) {}

void TableRow::Fail(std::string_view field, const std::string& problem) const {
    throw DataError(file_, label_, std::string(field), problem);
}

// A field holding null counts as present; a typed read of it then fails with "found null".
bool TableRow::Has(std::string_view field) const {
    return value_->find(field) != value_->end();
}

const nlohmann::json& TableRow::Field(std::string_view field) const {
    auto it = value_->find(field);
    if (it == value_->end()) Fail(field, "missing");
    return *it;
}

double TableRow::Double(std::string_view field, double min, double max) const {
    const nlohmann::json& value = Field(field);
    if (!value.is_number()) Fail(field, "expected a number, found " + Kind(value));
    // Integers are accepted too and converted, so both 2 and 2.0 read as 2.
    const double number = value.get<double>();
    if (!std::isfinite(number) || number < min || number > max)
        Fail(field, "value " + Number(number) + " must be " + Range(min, max));
    return number;
}

float TableRow::Float(std::string_view field, double min, double max) const {
    const double number = Double(field, min, max);
    // Checked before the cast, because converting a double beyond the float range is undefined
    // behaviour. The double 1e39 passes the default limits but stops here.
    if (std::fabs(number) > std::numeric_limits<float>::max()) Fail(field, "value too large for a float");
    return static_cast<float>(number);
}

int32_t TableRow::Int(std::string_view field, int64_t min, int64_t max) const {
    const nlohmann::json& value = Field(field);
    // Tests how the number is written, not its value: 3.0 is stored as a float and is refused.
    if (!value.is_number_integer()) Fail(field, "expected an integer, found " + Kind(value));
    // Must come before the signed read, where an unsigned value above INT64_MAX would wrap to a
    // negative number and be reported wrongly.
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
        Fail(field, "value too large");
    const int64_t number = value.get<int64_t>();
    // Compared in 64 bits, so with the default limits 3000000000 is refused instead of being cut
    // down by the final cast. The int32 defaults are swapped for the open-end sentinels in the
    // message: with min 1 and no max, 0 gives "value 0 must be at least 1".
    if (number < min || number > max)
        Fail(field, "value " + std::to_string(number) + " must be " +
                        Range(min == INT32_MIN ? kLowest : static_cast<double>(min),
                              max == INT32_MAX ? kHighest : static_cast<double>(max)));
    return static_cast<int32_t>(number);
}

std::string TableRow::String(std::string_view field, bool allowEmpty) const {
    const nlohmann::json& value = Field(field);
    if (!value.is_string()) Fail(field, "expected a string, found " + Kind(value));
    std::string text = value.get<std::string>();
    if (!allowEmpty && text.empty()) Fail(field, "must not be empty");
    return text;
}

const nlohmann::json& TableRow::Array(std::string_view field, size_t minCount) const {
    const nlohmann::json& value = Field(field);
    if (!value.is_array()) Fail(field, "expected an array, found " + Kind(value));
    if (value.size() < minCount)
        Fail(field,
             "has " + std::to_string(value.size()) + " entries, needs at least " + std::to_string(minCount));
    return value;
}

std::vector<std::string> TableRow::Strings(std::string_view field, size_t minCount) const {
    const nlohmann::json& array = Array(field, minCount);
    std::vector<std::string> out;
    // One bad entry fails the whole field; its index goes into the problem text because the label
    // stops at the row.
    for (size_t k = 0; k < array.size(); ++k) {
        if (!array[k].is_string())
            Fail(field, "entry " + std::to_string(k) + ": expected a string, found " + Kind(array[k]));
        out.push_back(array[k].get<std::string>());
    }
    return out;
}

std::vector<double> TableRow::Doubles(std::string_view field, size_t minCount, double min, double max) const {
    const nlohmann::json& array = Array(field, minCount);
    std::vector<double> out;
    for (size_t k = 0; k < array.size(); ++k) {
        if (!array[k].is_number())
            Fail(field, "entry " + std::to_string(k) + ": expected a number, found " + Kind(array[k]));
        const double number = array[k].get<double>();
        if (!std::isfinite(number) || number < min || number > max)
            Fail(field,
                 "entry " + std::to_string(k) + ": value " + Number(number) + " must be " + Range(min, max));
        out.push_back(number);
    }
    return out;
}

Vector3 TableRow::Vector(std::string_view field, bool positive) const {
    const nlohmann::json& array = Array(field, 3);
    // Array has already refused fewer than three entries, so this catches the longer ones, such as
    // four.
    if (array.size() != 3) Fail(field, "expected 3 numbers, found " + std::to_string(array.size()));
    const std::vector<double> xyz = Doubles(field, 3, positive ? kAboveZero : kLowest, kHighest);
    return Vector3{static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2])};
}

Color TableRow::Colour(std::string_view field) const {
    const std::string text = String(field);
    // The length is tested before text[0] is read, so an empty text is safe to pass in. "#FF8000"
    // has 7 characters and "#FF8000CC" has 9; "#FFF" is refused without being parsed.
    const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#';
    std::optional<Color> colour = shaped ? Color::ParseHtmlString(text) : std::nullopt;
    if (!colour) Fail(field, "\"" + text + "\" is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return *colour;
}

std::string TableRow::Child(std::string_view name) const {
    return label_.empty() ? std::string(name) : label_ + " > " + std::string(name);
}

TableRow TableRow::Object(std::string_view field) const {
    const nlohmann::json& value = Field(field);
    if (!value.is_object()) Fail(field, "expected an object, found " + Kind(value));
    return TableRow(file_, Child(field), value);
}

std::vector<TableRow> TableRow::Rows(std::string_view field, size_t minCount) const {
    const nlohmann::json& array = Array(field, minCount);
    std::vector<TableRow> out;
    out.reserve(array.size());
    for (size_t k = 0; k < array.size(); ++k) {
        // At the root, entry 12 of "Arms" is labelled "Arms row 12"; an array "Parts" inside it
        // gives "Arms row 12 > Parts row 0".
        std::string label = Child(std::string(field) + " row " + std::to_string(k));
        // Thrown directly, since Fail would use this row's label instead of the entry's.
        if (!array[k].is_object())
            throw DataError(file_, label, "", "expected an object, found " + Kind(array[k]));
        out.push_back(TableRow(file_, std::move(label), array[k]));
    }
    return out;
}
