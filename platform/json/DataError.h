#pragma once
// Bad authored data: which file, which row and which field, and what is wrong. what() is the one line a
// loader logs: "lessons.json: Arms row 12: field \"price\": expected a number, found a string". A file that
// cannot be opened has no row or field; malformed JSON names the line and column as its row.
#include <stdexcept>
#include <string>

class DataError : public std::runtime_error {
public:
    DataError(std::string file, std::string row, std::string field, std::string problem);

    const std::string& file() const { return file_; }
    const std::string& row() const { return row_; }
    const std::string& field() const { return field_; }
    const std::string& problem() const { return problem_; }
    std::string Text() const { return what(); }

    // The same fault found in the text named file (faults found before the text had a name have none).
    DataError In(std::string file) const;

private:
    std::string file_, row_, field_, problem_;
};
