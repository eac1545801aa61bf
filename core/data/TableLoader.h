#pragma once
// Reads and checks every table file of a data folder.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/data/AuthoredTables.h"

// Table files given as text by file name ("levels.json"), read instead of the folder's copy.
using TableTexts = std::map<std::string, std::string, std::less<>>;

// Throws DataError for the first problem found: a missing or unreadable file, malformed JSON, a row
// missing a field or holding the wrong type, an out-of-range value or a key no loader reads, unequal
// lesson tables, ids out of sequence, rows of one table that another table's ids do not reach, or an input
// asset without an action the player's controls bind.
AuthoredTables LoadAuthoredTables(const std::filesystem::path& folder, const TableTexts& texts = {});

// Parses Config_Time JSON text; nullopt (with the reason in error, when given) if it is not such an object.
std::optional<Config_Time> ParseConfigTime(const std::string& text, std::string* error = nullptr);
