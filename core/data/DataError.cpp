/*
 * Composes a table fault's one-line message, leaving out an empty row or field.
 */
#include "core/data/DataError.h"

namespace {

std::string Compose(const std::string& file, const std::string& row, const std::string& field,
                    const std::string& problem) {
    std::string text = "[data] " + file + ": ";
    if (!row.empty()) text += row + ": ";
    if (!field.empty()) text += "field \"" + field + "\": ";
    return text + problem;
}

}  // namespace

// The base is initialised before the members, so Compose reads the strings before they are moved
// away.
DataError::DataError(std::string file, std::string row, std::string field, std::string problem)
    : std::runtime_error(Compose(file, row, field, problem)),
      file_(std::move(file)),
      row_(std::move(row)),
      field_(std::move(field)),
      problem_(std::move(problem)) {}
