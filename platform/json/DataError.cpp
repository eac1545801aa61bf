/*
 * Joins the non-empty parts of a fault with ": " to make what(), and keeps each part so that In
 * can compose the line again under another file name.
 */
#include "platform/json/DataError.h"

namespace {

std::string Compose(const std::string& file, const std::string& row, const std::string& field,
                    const std::string& problem) {
    std::string text;
    auto part = [&text](const std::string& piece) {
        if (piece.empty()) return;
        if (!text.empty()) text += ": ";
        text += piece;
    };
    part(file);
    part(row);
    if (!field.empty()) part("field \"" + field + "\"");
    part(problem);
    return text;
}

}  // namespace

// The base is initialised before the members, so Compose reads the strings before they are moved
// from.
DataError::DataError(std::string file, std::string row, std::string field, std::string problem)
    : std::runtime_error(Compose(file, row, field, problem)),
      file_(std::move(file)),
      row_(std::move(row)),
      field_(std::move(field)),
      problem_(std::move(problem)) {}

DataError DataError::In(std::string file) const {
    return DataError(std::move(file), row_, field_, problem_);
}
