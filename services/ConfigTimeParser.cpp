#include "services/ConfigTimeParser.h"

#include <string>

#include "core/data/TableLoader.h"

namespace ConfigTimeParser {

// The authored table's own reader: a remote text passes exactly the checks the shipped file does.
std::optional<Config_Time> Parse(std::string_view text, std::string& error) {
    return ParseConfigTime(std::string(text), &error);
}

}  // namespace ConfigTimeParser
