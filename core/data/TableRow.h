#pragma once
// Typed, checked reads from one JSON object of a table file. Every failure throws a DataError naming the
// file, the row ("Arms row 12", nested rows joined by " > ") and the field.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/Color.h"
#include "platform/runtime/Vector3.h"

class TableRow {
public:
    // The whole file: its root must be an object. The row label is empty.
    TableRow(const std::string& file, const nlohmann::json& root);

    const std::string& file() const { return file_; }
    const std::string& label() const { return label_; }
    const nlohmann::json& json() const { return *value_; }

    static constexpr double kLowest = std::numeric_limits<double>::lowest();
    static constexpr double kHighest = std::numeric_limits<double>::max();
    // As a minimum: the value must be above 0.
    static constexpr double kAboveZero = std::numeric_limits<double>::min();

    double Double(std::string_view field, double min = kLowest, double max = kHighest) const;
    float Float(std::string_view field, double min = kLowest, double max = kHighest) const;
    int32_t Int(std::string_view field, int64_t min = INT32_MIN, int64_t max = INT32_MAX) const;
    std::string String(std::string_view field, bool allowEmpty = true) const;
    std::vector<std::string> Strings(std::string_view field, size_t minCount = 0) const;
    std::vector<double> Doubles(std::string_view field, size_t minCount = 0, double min = kLowest,
                                double max = kHighest) const;
    Vector3 Vector(std::string_view field, bool positive = false) const;
    Color Colour(std::string_view field) const;
    bool Has(std::string_view field) const;

    // A nested object; its label is "<this label> > <field>" (or the field alone at the root).
    TableRow Object(std::string_view field) const;
    // An array of objects, labelled "<field> row <index>" after this row's label.
    std::vector<TableRow> Rows(std::string_view field, size_t minCount = 0) const;

    [[noreturn]] void Fail(std::string_view field, const std::string& problem) const;

private:
    TableRow(const std::string& file, std::string label, const nlohmann::json& value);
    const nlohmann::json& Field(std::string_view field) const;
    const nlohmann::json& Array(std::string_view field, size_t minCount) const;
    std::string Child(std::string_view name) const;

    std::string file_;
    std::string label_;
    const nlohmann::json* value_;
};
