#include "services/ConfigTimeParser.h"

#include <nlohmann/json.hpp>

namespace ConfigTimeParser {

std::optional<Config_Time> Parse(std::string_view text, std::string& error) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    Config_Time c;
    for (auto [key, field] :
         {std::pair{"time_inter", &c.time_inter}, std::pair{"time_inter_afk", &c.time_inter_afk},
          std::pair{"time_inter_btn", &c.time_inter_btn}}) {
        if (!j.contains(key)) {
            error = std::string("missing field '") + key + "'";
            return std::nullopt;
        }
        if (!j[key].is_number()) {
            error = std::string("field '") + key + "' is not a number";
            return std::nullopt;
        }
        *field = j[key].get<float>();
    }
    return c;
}

}  // namespace ConfigTimeParser
